#!/usr/bin/env bash
# On a screen of 256 colours, where SDL can draw nothing, the display cannot be
# initialized at the first showing: the game says so on standard error, and its window
# is shown all the same, standing still, and stays closable (Escape, SIGTERM).
#   test_eight_bit_screen.sh <skirmish-binary>   (run by run-in-xvfb.sh)
# xvfb-screen: 1280x1024x8
set -uo pipefail
binary=$1

source "$(dirname "$0")/game_window.sh"
errors=$(mktemp)
on_fail='rm -f "$errors"'

game_stderr=$errors start_game "$binary"
first=$window
# The window stays the same window: no repaint makes it anew.
sleep 1
window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)
[[ "$window" == "$first" ]] || fail "the window changed from $first to ${window:-none}"
grep -q "DirectDraw cannot be initialized" "$errors" || fail "no message on standard error: $(cat "$errors")"
quit_with_escape
[[ $exit_status == 0 ]] || fail "exit status $exit_status after Escape"

game_stderr=$errors start_game "$binary"
kill -TERM "$pid"
wait_for game_ended || fail "the game is still running 30 s after SIGTERM"
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "exit status $status after SIGTERM"
rm -f "$errors"
echo "PASS"
