#!/usr/bin/env bash
# Each built icon is the player's ship picture with black transparent, cut to its drawn
# pixels, scaled up by the largest whole factor that fits, centred on a transparent
# square: the same picture made independently by ImageMagick must match pixel for pixel.
#   test_icons_match_picture.sh <joueur.bmp> <icons-dir> <size>...
set -euo pipefail
picture=$1
icons=$2
shift 2

for tool in convert compare identify; do
    command -v "$tool" >/dev/null || { echo "FAIL: ImageMagick's $tool is not installed" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The drawn part: the picture's black made transparent, trimmed.
convert "$picture" -alpha set -transparent black -trim +repage "$scratch/drawn.png"
read -r drawn_w drawn_h < <(identify -format '%w %h\n' "$scratch/drawn.png")
echo "drawn part ${drawn_w} x ${drawn_h}"

for size in "$@"; do
    icon="$icons/${size}x${size}/skirmish.png"
    [[ -f "$icon" ]] || { echo "FAIL: $icon was not made" >&2; exit 1; }
    read -r w h < <(identify -format '%w %h\n' "$icon")
    [[ "$w" == "$size" && "$h" == "$size" ]] || { echo "FAIL: $icon is $w x $h" >&2; exit 1; }

    largest=$((drawn_w > drawn_h ? drawn_w : drawn_h))
    factor=$((size / largest))
    x=$(((size - drawn_w * factor) / 2))
    y=$(((size - drawn_h * factor) / 2))
    convert -size "${size}x${size}" xc:none \
        \( "$scratch/drawn.png" -sample "$((drawn_w * factor))x$((drawn_h * factor))!" \) \
        -geometry "+${x}+${y}" -compose copy -composite "$scratch/expected-$size.png"
    # Both go onto magenta, a colour the ship does not use, so that a pixel transparent in
    # one and opaque in the other differs; compare prints the number of differing pixels.
    for name in icon expected; do
        source=$icon
        [[ $name == expected ]] && source="$scratch/expected-$size.png"
        convert "$source" -background magenta -flatten "$scratch/$name-flat.png"
    done
    differing=$(compare -metric AE "$scratch/icon-flat.png" "$scratch/expected-flat.png" null: 2>&1) || true
    echo "${size}x${size}: factor $factor, $differing pixels differ"
    [[ "$differing" == 0 ]] || { echo "FAIL: $icon differs from the expected picture" >&2; exit 1; }

    # The corners are see-through and the ship is opaque.
    corner=$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)
    [[ "$corner" == 0 ]] || { echo "FAIL: corner alpha $corner" >&2; exit 1; }
    opaque=$(convert "$icon" -alpha extract -format '%[fx:mean*w*h]' info:)
    [[ "$opaque" != 0 ]] || { echo "FAIL: no opaque pixel" >&2; exit 1; }
done
echo PASS
