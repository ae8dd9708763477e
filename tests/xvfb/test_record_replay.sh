#!/usr/bin/env bash
# Plays the real window for a few seconds while recording and tracing it: keys held and
# released, Alt+Enter twice, a resize, the focus to another window and back, Escape.
# skirmish-sim then plays the recording, and its trace must equal the window's byte for
# byte. With SKIRMISH_REPLAY_OUT naming a folder, the recording and both traces are
# copied there.
#   test_record_replay.sh <skirmish-binary>   (run by run-in-xvfb.sh; SKIRMISH_SIM names
#   the simulator)
set -uo pipefail
binary=$1
sim=${SKIRMISH_SIM:?SKIRMISH_SIM names skirmish-sim}

source "$(dirname "$0")/game_window.sh"
work=$(mktemp -d)
other=""
on_fail='xdotool keyup Right Left Up Down space 2>/dev/null; [[ -n "$other" ]] && kill "$other" 2>/dev/null
    [[ -n "${SKIRMISH_REPLAY_OUT:-}" ]] && cp "$work"/* "$SKIRMISH_REPLAY_OUT"; rm -rf "$work"'

start_game "$binary" --record "$work/game.txt" --trace "$work/window.jsonl"
focus_game
sleep 0.3

# Keys held for a while and released, one of them while another stays down. The ship
# ends at the left edge: enemies beyond the right edge of a narrower screen (full
# screen is 640 wide, and the window is made narrower below) turn and drop at every
# frame, and the ship is out of their way there.
xdotool keydown Right space
sleep 0.4
xdotool keyup Right
xdotool keydown Left
sleep 1.5
xdotool keyup Left space
sleep 0.2

# Full screen and back.
xdotool key alt+Return
sleep 0.6
xdotool key alt+Return
sleep 0.8
focus_game

# The user makes the window smaller: the enemies turn at the new width.
xdotool windowsize "$window" 520 400
sleep 0.5

# Another window takes the focus; a key pressed there is not the game's.
xmessage -geometry +900+50 -title "Another program" "another program" &
other=$!
for _ in $(seq 50); do
    other_window=$(xdotool search --onlyvisible --name '^Another program$' 2>/dev/null | head -n1)
    [[ -n "$other_window" ]] && break
    sleep 0.1
done
[[ -n "$other_window" ]] || fail "the other window did not appear"
xdotool windowactivate --sync "$other_window" 2>/dev/null || xdotool windowfocus --sync "$other_window"
sleep 0.3
xdotool keydown Up
sleep 0.3
xdotool keyup Up
sleep 0.3
focus_game
xdotool keydown Down
sleep 0.5
xdotool keyup Down

kill -0 "$pid" 2>/dev/null || fail "the game ended while playing"
quit_with_escape
# The other window is closed only after the game: closed before it, the game at times
# ended with status 1 on an X error (BadWindow in X_SendEvent) under Xvfb.
kill "$other" 2>/dev/null
wait "$other" 2>/dev/null
other=""
[[ $exit_status == 0 ]] || fail "exit status $exit_status"

frames=$(grep -c '"frame"' "$work/window.jsonl")
undrawn=$(grep -c '"drawn":false' "$work/window.jsonl")
echo "window: $frames trace lines, $undrawn frames not drawn; recording: $(grep -vc '^#' "$work/game.txt") events"
grep -q 'focus lost' "$work/game.txt" || fail "the recording has no focus change"
grep -q 'size 520 400' "$work/game.txt" || fail "the recording has no resize to 520 x 400"
grep -q '"end":"escape"' "$work/window.jsonl" || fail "the window's trace does not end with Escape"

"$sim" --input "$work/game.txt" --trace "$work/replay.jsonl" || fail "skirmish-sim failed on the recording"
if ! cmp "$work/window.jsonl" "$work/replay.jsonl"; then
    diff <(cut -c1-240 "$work/window.jsonl") <(cut -c1-240 "$work/replay.jsonl") | head -n 20 >&2
    fail "the replay's trace differs from the window's"
fi

[[ -n "${SKIRMISH_REPLAY_OUT:-}" ]] && cp "$work/game.txt" "$work/window.jsonl" "$work/replay.jsonl" "$SKIRMISH_REPLAY_OUT"
rm -rf "$work"
echo "PASS"
