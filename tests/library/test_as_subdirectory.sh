#!/usr/bin/env bash
# The engine added to another project's build: with add_subdirectory the project builds
# the examples and the consumer against the Skirmish:: targets of the subdirectory and
# they show what they must; FetchContent gives the same targets (configured only). The
# libraries are shared here (BUILD_SHARED_LIBS=ON), named by their version while it is
# 0.x; the installed package's test covers the static ones.
#   test_as_subdirectory.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
wrapper=$source/tests/library/add_subdirectory

cmake -S "$wrapper" -B "$scratch/fetch" -G Ninja -DHOW=FetchContent -DSKIRMISH_SOURCE_DIR="$source" >"$scratch/fetch.log" 2>&1 ||
    { cat "$scratch/fetch.log"; echo "FAIL: FetchContent" >&2; exit 1; }
cmake -S "$wrapper" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DSKIRMISH_SOURCE_DIR="$source" >/dev/null
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { tail -30 "$scratch/build.log"; exit 1; }
# A project that adds this one builds the engine's libraries, not its tests or game.
[[ ! -e $scratch/build/skirmish/bin/skirmish && ! -e $scratch/build/skirmish/tests ]] ||
    { echo "FAIL: the subdirectory built the game or its tests" >&2; exit 1; }
version=$(sed -n 's/^project(skirmish VERSION \([0-9]*\)\.\([0-9]*\).*/\1.\2/p' "$source/CMakeLists.txt")
for library in sprite kit sdl headless; do
    soname=$(find "$scratch/build/skirmish" -name "libskirmish_$library.so.*" -type f -printf '%f\n')
    [[ $soname == "libskirmish_$library.so.$version".* ]] ||
        { echo "FAIL: the shared $library library is '$soname', not named by version $version" >&2; exit 1; }
done
"$source/tests/library/check_programs.sh" "$scratch/build/examples/asteroids" "$scratch/build/examples/first_sprite" \
    "$scratch/build/consumer/consumer"
