#!/usr/bin/env bash
# Plays the real game for a moment: holds Right and Space, releases them, and checks on
# a screenshot of the client area that the enemies (reddish) and the ship (grey, now
# right of its starting place) are drawn; Escape then ends the game with status 0.
#   test_play.sh <skirmish-binary>   (run by run-in-xvfb.sh)
# With SKIRMISH_SCREENSHOT_OUT set, the screenshot taken while playing is copied there.
set -uo pipefail
binary=$1

for tool in import convert; do
    command -v "$tool" >/dev/null || { echo "test_play: $tool (imagemagick) is not installed" >&2; exit 1; }
done

source "$(dirname "$0")/game_window.sh"
work=$(mktemp -d)
on_fail='xdotool keyup Right space 2>/dev/null; rm -rf "$work"'

# Counts on the picture $1, in one pass over its pixels (each channel from 0 to 1): the
# reddish pixels (enemies), the greyish ones (the ship) with the sum of their X as a
# fraction of the width, and the bluish ones (laser shots).
#   read -r red grey grey_x_sum blue < <(pixel_counts PICTURE)
pixel_counts() {
    local width
    width=$(identify -format '%w' "$1") || return 1
    convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk -v w="$width" '
        function abs(v) { return v < 0 ? -v : v }
        { r = $1 / 255; g = $2 / 255; b = $3 / 255 }
        r > 0.3 && g < 0.1 && b < 0.3 { red++ }
        r > 0.2 && r < 0.8 && abs(r - g) < 0.02 && abs(g - b) < 0.02 { grey++; x_sum += ((NR - 1) % w) / w }
        b > 0.8 && r < 0.6 { blue++ }
        END { printf "%d %d %.6f %d\n", red, grey, x_sum, blue }'
}

# The ship's centre as a fraction of the width, from pixel_counts' grey count and X sum.
ship_centre() {
    awk -v n="$1" -v sum="$2" 'BEGIN { printf "%.2f", n ? sum / n : 0 }'
}

# Holds Right and Space for a moment and takes a screenshot while they are held; true
# once one shows the ship moved right and a shot in flight. The keys are released while
# the pictures are looked at, so that slow checks never let the ship fire on and on.
moved_and_firing() {
    xdotool keydown Right space
    sleep 0.5
    import -window "$window" "$work/playing.png" || { xdotool keyup Right space; return 1; }
    xdotool keyup Right space
    local red grey grey_x_sum blue
    read -r red grey grey_x_sum blue < <(pixel_counts "$work/playing.png") || return 1
    ((blue > 0)) || return 1
    awk -v x="$(ship_centre "$grey" "$grey_x_sum")" 'BEGIN { exit !(x > 0.6) }'
}

start_game "$binary"
focus_game

# The game reads the keyboard state in every frame: hold the keys until the ship has
# moved and fires (once or twice without the sanitizers, more often under their slowdown).
wait_for moved_and_firing
[[ -s "$work/playing.png" ]] || fail "no screenshot while playing"
import -window "$window" "$work/released.png" || fail "no screenshot after the release"
kill -0 "$pid" 2>/dev/null || fail "the game ended while playing"

size=$(convert "$work/released.png" -format '%w x %h' info:)
read -r red grey grey_x_sum _ < <(pixel_counts "$work/released.png") || fail "the screenshot after the release cannot be read"
ship_x=$(ship_centre "$grey" "$grey_x_sum")
read -r _ _ _ shots < <(pixel_counts "$work/playing.png") || fail "the screenshot while playing cannot be read"
echo "screenshot $size: $red reddish (enemies), $grey grey (ship, centre at ${ship_x} of the width)," \
     "$shots bluish while firing (shots)"
[[ "$size" == "688 x 453" ]] || fail "the screenshot is $size, expected the 688 x 453 client area"
# An enemy has about 300 red pixels; many may have been shot down meanwhile.
((red > 1500)) || fail "only $red reddish pixels: the enemies are not drawn"
# The ship has about 1900 grey pixels; an enemy has none.
((grey > 1000)) || fail "only $grey grey pixels: the ship is not drawn"
# It started centred (0.5) and moved right while Right was held.
awk -v x="$ship_x" 'BEGIN { exit !(x > 0.6) }' || fail "the ship's centre is at $ship_x of the width: it did not move right"

if [[ -n "${SKIRMISH_SCREENSHOT_OUT:-}" ]]; then
    cp "$work/playing.png" "$SKIRMISH_SCREENSHOT_OUT"
fi

on_fail='rm -rf "$work"'
quit_with_escape
rm -rf "$work"
[[ $exit_status == 0 ]] || fail "exit status $exit_status"
echo "PASS"
