#!/usr/bin/env bash
# The game opens its window "Form1" at 229, 107 (the window manager's frame) with a
# 688 x 453 client area; Escape ends it with exit status 0.
#   test_window_opens.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/game_window.sh"

start_game "$binary"

info=$(xwininfo -id "$window")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
echo "window $window: client area ${width} x ${height}"
[[ "$width" == 688 && "$height" == 453 ]] || fail "client area is ${width} x ${height}, expected 688 x 453"

# The window manager's frame is the parent of the client window. The window manager may
# place the window by its own rules first and apply the game's position a moment later.
frame_placed() {
    local frame frame_info
    frame=$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}')
    frame_info=$(xwininfo -id "$frame")
    left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$frame_info")
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$frame_info")
    [[ "$left" == 229 && "$top" == 107 ]]
}
wait_for frame_placed || fail "window is at ${left}, ${top}, expected 229, 107"
echo "frame at ${left}, ${top}"

quit_with_escape
[[ $exit_status == 0 ]] || fail "exit status $exit_status"
echo "PASS"
