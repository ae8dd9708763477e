#!/usr/bin/env bash
# Full screen on a 1920 x 1080 screen: Alt+Enter, then the ship is steered into the
# bottom-left corner, and a screenshot of the whole screen is checked by
# full_screen_check: the 640 x 480 picture fills the height at 240,0 size 1440 x 1080
# with black bars, and every game pixel takes the same room (edges on the grid of
# 2.25 screen pixels). In the corner (X 0, Y 480 - 57) the ship's picture, 66 x 57,
# shows from its column 6 (a dark grey edge) to its row 52: game column 6 and game
# row 475. Escape then ends the game with status 0.
#   test_full_screen.sh <skirmish-binary> <error_report_probe> <full_screen_check>
#   (run by run-in-xvfb.sh with SKIRMISH_XVFB_SCREEN=1920x1080x24)
# With SKIRMISH_SCREENSHOT_OUT set, the screenshot is copied there.
set -uo pipefail
binary=$1
checker=$3

for tool in import convert; do
    command -v "$tool" >/dev/null || { echo "test_full_screen: $tool (imagemagick) is not installed" >&2; exit 1; }
done

source "$(dirname "$0")/game_window.sh"
work=$(mktemp -d)
on_fail='xdotool keyup Left Down 2>/dev/null; rm -rf "$work"'

screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[[ "$screen" == "1920x1080" ]] || fail "the screen is $screen, expected 1920x1080"

start_game "$binary"
focus_game
xdotool key alt+Return
sleep 1
focus_game
# Into the bottom-left corner: the picture's left and bottom edges are then drawn.
# 60 frames at the least; a debug build on a busy machine may show only 15 a second.
xdotool keydown Left Down
sleep 6
xdotool keyup Left Down
sleep 0.3
import -window root "$work/screen.png" || fail "no screenshot"
kill -0 "$pid" 2>/dev/null || fail "the game ended while playing"
if [[ -n "${SKIRMISH_SCREENSHOT_OUT:-}" ]]; then
    cp "$work/screen.png" "$SKIRMISH_SCREENSHOT_OUT"
fi
convert "$work/screen.png" ppm:- | "$checker" 640 480 6 475 || fail "the full-screen picture is not as expected"

on_fail='rm -rf "$work"'
quit_with_escape
rm -rf "$work"
[[ $exit_status == 0 ]] || fail "exit status $exit_status"
echo "PASS"
