#!/usr/bin/env bash
# skirmish.exe under Wine: Alt+Enter switches to full screen, a second Alt+Enter brings
# back the window at its place with its size, and Escape then ends the game with status 0.
# As tests/xvfb/test_alt_enter_twice.sh, but for one difference seen under Wine 8 with
# openbox: the window comes back from full screen 2 pixels wider and higher, its frame 1
# pixel up and left (SDL restores the window's outer size by Windows' frame sizes, which
# Wine's window under a window manager does not quite have). That much, and no more, is
# allowed; the first window and the full screen are checked exactly.
#   test_alt_enter_under_wine.sh <launcher of skirmish.exe>   (run by run-in-xvfb.sh
#   and with-wine-prefix.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/../xvfb/game_window.sh"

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
read -r width height left top <<<"$before"
[[ "$width $height" == "688 453" ]] || fail "client area $width x $height, expected 688 x 453"

screen=$(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
covers_screen() {
    full=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
    [[ "$full" == "$screen" ]]
}
back_in_place() {
    after=$(geometry)
    local w h x y
    read -r w h x y <<<"$after"
    [[ "$w $h $x $y" == "$before" ||
        "$w $h $x $y" == "$((width + 2)) $((height + 2)) $((left - 1)) $((top - 1))" ]]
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
