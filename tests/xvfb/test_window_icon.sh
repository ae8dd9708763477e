#!/usr/bin/env bash
# The game's window carries the player's ship as its icon (_NET_WM_ICON, 66 x 57, the
# black around the ship transparent), for the task bar and the window switcher.
#   test_window_icon.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

fail() {
    echo "FAIL: $*" >&2
    kill "$pid" 2>/dev/null
    exit 1
}

"$binary" &
pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[[ -n "$window" ]] || fail "no visible window titled Form1"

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

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game is still running 10 s after Escape"
wait "$pid"
echo "PASS"
