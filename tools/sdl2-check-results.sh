#!/usr/bin/env bash
# Prints the results of the compile checks of an SDL 2 configure (the "Have ..." and
# "Test ..." entries of its CMakeCache.txt) as CMake `set(... CACHE INTERNAL "")` lines,
# sorted, for a file that later configures read with `cmake -C`. Used by
# tools/web/make-sdl2-cache.sh and tools/windows/make-sdl2-cache.sh.
#   tools/sdl2-check-results.sh SDL_BUILD/CMakeCache.txt
set -euo pipefail
awk '
    /^\/\/(Have|Test) / { keep = 1; next }
    /^\/\// { keep = 0; next }
    keep && /^[A-Za-z0-9_]+:INTERNAL=/ {
        name = $0; sub(/:.*/, "", name)
        value = $0; sub(/^[^=]*=/, "", value)
        gsub(/"/, "\\\"", value)
        printf "set(%s \"%s\" CACHE INTERNAL \"\")\n", name, value
    }
    { keep = 0 }
' "${1:?usage: $0 SDL_BUILD/CMakeCache.txt}" | LC_ALL=C sort
