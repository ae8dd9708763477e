#!/usr/bin/env bash
# Alt+Enter switches the game to full screen and a second Alt+Enter brings back the
# window at its place, with its size and border; Escape then ends it with status 0.
#   test_alt_enter_twice.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/game_window.sh"

# Client size and the frame's position, as "W H X Y".
geometry() {
    local info frame
    info=$(xwininfo -id "$window")
    frame=$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}')
    echo "$(awk '/^ *Width:/ {print $2}' <<<"$info") $(awk '/^ *Height:/ {print $2}' <<<"$info")" \
         "$(xwininfo -id "$frame" | awk '/Absolute upper-left (X|Y):/ {printf "%s ", $4}')"
}

start_game "$binary"
xdotool windowactivate --sync "$window"
before=$(geometry)
echo "window: $before"

screen=$(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
covers_screen() {
    full=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
    [[ "$full" == "$screen" ]]
}
back_in_place() {
    after=$(geometry)
    [[ "$after" == "$before" ]]
}

xdotool key alt+Return
wait_for covers_screen || fail "full screen covers $full, the screen is $screen"
echo "full screen: $full (screen $screen)"
kill -0 "$pid" 2>/dev/null || fail "the game ended in full screen"

xdotool key alt+Return
wait_for back_in_place || fail "back in a window: $after, before: $before"
echo "window again: $after"

quit_with_escape
[[ $exit_status == 0 ]] || fail "exit status $exit_status"
echo "PASS"
