#!/usr/bin/env bash
# Writes cmake/web/sdl2-emscripten-cache.cmake from a real configure of SDL 2 with
# emcmake and the options of tools/web/build-web.sh: the results of its compile checks
# ("Have ..." and "Test ..." entries of CMakeCache.txt) and nothing else, so that later
# configures skip some 160 checks of several seconds each under emcc. Run again after
# a change of SDL's version, its options or emcc:
#   emcmake cmake -S SDL_SOURCE -B SDL_BUILD <the options of build-web.sh>
#   tools/web/make-sdl2-cache.sh SDL_BUILD/CMakeCache.txt > cmake/web/sdl2-emscripten-cache.cmake
set -euo pipefail
cache=${1:?usage: $0 SDL_BUILD/CMakeCache.txt}
version=$(dpkg-query -W -f '${Version}' libsdl2-dev 2>/dev/null || true)
cat <<HEAD
# The compile-check results of SDL 2's configure step under emcc, made by
# tools/web/make-sdl2-cache.sh from a real configure of Debian's SDL ${version:-2} source with the
# options of tools/web/build-web.sh (emcc $(emcc --version | head -n 1 | sed 's/.* \([0-9][0-9.]*\).*/\1/')). Read with cmake -C: a check
# whose result is here is not run again; an empty value is a check that failed.
HEAD
"$(dirname "$0")/../sdl2-check-results.sh" "$cache"
