#!/usr/bin/env bash
# The engine as a program outside this tree gets it: installs the development files of
# BUILD_DIR into a scratch prefix, then checks that
#   - every installed public header compiles on its own (nothing it needs was left out),
#     and the sprite engine's declare none of its fast paths' machinery;
#   - the version file keeps the promise and an unknown component is refused by name;
#   - the example programs and the consumer build with find_package and with a plain
#     compiler command through pkg-config, and play the same game either way.
#   test_installed_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --component dev >/dev/null
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# A shared build's libraries, for the programs linked by hand (CMake's have their path).
export LD_LIBRARY_PATH=$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
sdl_flags=$(pkg-config --cflags sdl2)

# Each public header alone, as the first include of a file (the private ones in detail/
# are parts of the public headers that include them).
cd "$prefix/include"
find skirmish -name '*.h' -not -path '*/detail/*' | sort >"$scratch/headers"
[[ -s $scratch/headers ]] || fail "no header installed"
for header in skirmish/sprite/sprite.h skirmish/sprite/sprite_engine.h skirmish/platform/sdl/sdl_backend.h \
    skirmish/platform/headless/headless_backend.h skirmish/kit/sprite_program.h; do
    grep -qx "$header" "$scratch/headers" || fail "$header is not installed"
done
# shellcheck disable=SC2016  # expanded by the inner shell
xargs -P "$(nproc)" -I{} sh -c 'printf "#include <%s>\n" "$1" | g++ -std=c++20 -fsyntax-only -x c++ -I. '"$sdl_flags"' - ||
    { echo "header $1 does not compile alone" >&2; exit 255; }' _ {} <"$scratch/headers"
cd - >/dev/null

# The sprite engine's public headers show what a user writes against; the machinery of
# its fast paths is declared in the private headers alone (which may only use it).
plumbing='\b(T?CollisionCacheEntry|NoteGeometryChange|KeepsStandardBounds|CollisionCache|CollisionWalk|DrawWalk)\b|namespace sprite_(detail|field)|sprite_field::Changes|(^|[^:])\bMarkIfStandardBounds\b'
for header in sprite.h sprite_engine.h; do
    if sed 's#//.*##' "$prefix/include/skirmish/sprite/$header" | grep -nE "$plumbing"; then
        fail "the installed $header declares the engine's plumbing"
    fi
done

# The version file: the same minor version while the major version is 0, and no other.
version=$(sed -n 's/^Version: //p' "$PKG_CONFIG_PATH/skirmish-sprite.pc")
IFS=. read -r major minor _ <<<"$version"
probe() {  # version components... -> status of the configure
    local wanted=$1
    shift
    rm -rf "$scratch/probe"
    cmake -S "$source/tests/library/find_package_probe" -B "$scratch/probe" -DCMAKE_PREFIX_PATH="$prefix" \
        -DWANTED_VERSION="$wanted" "-DWANTED_COMPONENTS=$(IFS=';' && echo "$*")" >"$scratch/probe.log" 2>&1
}
probe "$major.$minor" sprite headless sdl kit || { cat "$scratch/probe.log"; fail "find_package $major.$minor"; }
if ((major == 0)); then
    probe "$major.$((minor + 1))" sprite && fail "version $version accepted $major.$((minor + 1))"
    ((minor == 0)) || { probe "$major.$((minor - 1))" sprite && fail "version $version accepted $major.$((minor - 1))"; }
fi
probe "$((major + 1)).0" sprite && fail "version $version accepted $((major + 1)).0"
probe "$major.$minor" sprite physics && fail "the unknown component physics was accepted"
grep -q 'Skirmish has no component "physics"; its components are: errors,' "$scratch/probe.log" ||
    { cat "$scratch/probe.log"; fail "the unknown component's message"; }

# The programs, with CMake and with pkg-config.
cmake -S "$source/examples" -B "$scratch/examples" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/examples" >/dev/null
cmake -S "$source/tests/library/consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
# shellcheck disable=SC2046  # pkg-config's words are meant to be split
g++ -std=c++20 "$source/tests/library/consumer/main.cpp" $(pkg-config --cflags --libs skirmish-sprite) -o "$scratch/consumer-pc"
# shellcheck disable=SC2046
g++ -std=c++20 "$source/examples/asteroids/main.cpp" "$source/examples/asteroids/pictures.cpp" \
    $(pkg-config --cflags --libs skirmish-kit skirmish-headless skirmish-sdl) -o "$scratch/asteroids-pc"

"$source/tests/library/check_programs.sh" "$scratch/examples/asteroids" "$scratch/examples/first_sprite" \
    "$scratch/consumer/consumer"
"$scratch/consumer-pc" >/dev/null || fail "the consumer built through pkg-config"
[[ $("$scratch/asteroids-pc" --frames 3000) == $("$scratch/examples/asteroids" --frames 3000) ]] ||
    fail "the asteroids built through pkg-config and through CMake play different games"
echo "installed package: $(wc -l <"$scratch/headers") headers, the examples and the consumer built both ways"
