#!/usr/bin/env bash
# What the example programs and the consumer must show, however they were built:
#   check_programs.sh ASTEROIDS FIRST_SPRITE CONSUMER
set -euo pipefail
asteroids=$1
first_sprite=$2
consumer=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

"$consumer" || fail "the consumer's collision walk"
# The headless game: shots hit rocks, hit rocks split, and what is left adds up: the
# rocks, the ship and the shots in flight (at most 4).
line=$("$asteroids" --frames 3000)
echo "asteroids: $line"
[[ $line =~ ^frames\ ([0-9]+),\ hits\ ([0-9]+),\ rocks\ ([0-9]+),\ sprites\ ([0-9]+),\ (won|lost|quit)$ ]] ||
    fail "asteroids printed '$line'"
frames=${BASH_REMATCH[1]} hits=${BASH_REMATCH[2]} rocks=${BASH_REMATCH[3]} sprites=${BASH_REMATCH[4]}
((frames > 0 && hits >= 2)) || fail "no game played: $line"
((sprites >= rocks + 1 && sprites <= rocks + 5)) || fail "sprites left do not add up: $line"
# 5 rocks to start; each hit takes one away and a split adds two.
((rocks <= 5 + hits && rocks >= 5 - hits)) || fail "rocks left do not add up: $line"
# The first program opens its window (SDL's offscreen driver), moves and ends by itself.
SDL_VIDEODRIVER=offscreen timeout 60 "$first_sprite" 30 || fail "first_sprite did not end by itself"
