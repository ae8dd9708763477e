#!/usr/bin/env bash
# The window cannot be made smaller than the player's ship (66 x 57): in a smaller client
# area the game could never end. The window tells the window manager that smallest size
# (its WM_NORMAL_HINTS), and a smaller size asked for gives that size. (Once the window
# is smaller than the designed one, the enemies past its new edge drop on the ship within
# a second or so: the game may end then, and is not waited for.)
#   test_smallest_window.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/game_window.sh"

start_game "$binary"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 66 by 57$' <<<"$hints" || fail "the window's size hints have not 66 x 57 as the smallest: $hints"
echo "size hints: $(grep 'minimum size' <<<"$hints" | sed 's/^[[:space:]]*//')"

client_size() { xwininfo -id "$window" 2>/dev/null | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }
xdotool windowsize "$window" 30 30
sized() { [[ $(client_size) == 66x57 ]] || game_ended; }
wait_for sized || fail "asked for 30 x 30: the client area is $(client_size), expected 66 x 57"
if game_ended; then
    wait "$pid"
    echo "asked for 30 x 30: the game had ended"
else
    echo "asked for 30 x 30: the client area is $(client_size)"
    quit_with_escape
fi
echo "PASS"
