#!/usr/bin/env bash
# The game's window carries the player's ship as its icon (_NET_WM_ICON, 66 x 57, the
# black around the ship transparent), for the task bar and the window switcher.
#   test_window_icon.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/game_window.sh"

start_game "$binary"

icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
# 32c: width, height, then one ARGB value per pixel, rows top first.
read -r -a values <<<"$(sed 's/^_NET_WM_ICON = //; s/,//g' <<<"$icon")"
(( ${#values[@]} >= 2 )) || fail "the window has no icon: $icon"
echo "icon ${values[0]} x ${values[1]}"
[[ "${values[0]}" == 66 && "${values[1]}" == 57 ]] || fail "icon is ${values[0]} x ${values[1]}, expected 66 x 57"
(( ${#values[@]} == 2 + 66 * 57 )) || fail "icon holds $(( ${#values[@]} - 2 )) pixels"
alpha() { echo $(( (${values[2 + $2 * 66 + $1]} >> 24) & 255 )); }
[[ $(alpha 0 0) == 0 ]] || fail "the top-left corner is not transparent"
[[ $(alpha 20 1) == 255 ]] || fail "the left wing pod's rim is not opaque"

quit_with_escape
echo "PASS"
