#!/usr/bin/env bash
# Writes cmake/windows/sdl2-mingw-cache.cmake from a real configure of SDL 2 for mingw-w64
# with the options of tools/windows/build-windows.sh: the results of its compile checks
# ("Have ..." and "Test ..." entries of CMakeCache.txt) and nothing else, so that later
# configures skip some 180 checks (minutes on a busy machine). Run again after a change
# of SDL's version, its options or the compiler, from a configure without the old file:
#   cmake -S SDL_SOURCE -B SDL_BUILD --toolchain cmake/windows/mingw-w64-x86_64.cmake <the options of build-windows.sh>
#   tools/windows/make-sdl2-cache.sh SDL_BUILD/CMakeCache.txt > cmake/windows/sdl2-mingw-cache.cmake
set -euo pipefail
cache=${1:?usage: $0 SDL_BUILD/CMakeCache.txt}
version=$(dpkg-query -W -f '${Version}' libsdl2-dev 2>/dev/null || true)
cat <<HEAD
# The compile-check results of SDL 2's configure step for x86_64-w64-mingw32, made by
# tools/windows/make-sdl2-cache.sh from a real configure of Debian's SDL ${version:-2} source with
# the options of tools/windows/build-windows.sh ($(x86_64-w64-mingw32-gcc-posix --version | head -n 1)).
# Read with cmake -C: a check whose result is here is not run again; an empty value is a
# check that failed.
HEAD
"$(dirname "$0")/../sdl2-check-results.sh" "$cache"
