#!/usr/bin/env bash
# The development package, unpacked into a scratch root: it holds exactly what the install
# component "dev" installs (its pkg-config files in Debian's multiarch folder) beside its
# copyright file and changelog, and a program outside the tree builds against it and runs,
# through pkg-config with a plain compiler command and through find_package.
#   test_dev_package.sh <build-dir> <source-dir>
set -euo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in g++ pkg-config cmake; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$(dirname "$0")/make_and_unpack_deb.sh" "$build" "$scratch" libskirmish-dev >/dev/null
root=$scratch/root
triplet=$(gcc -print-multiarch)
[[ -n $triplet ]] || fail "gcc names no multiarch triplet"

# The package's files against the component's, installed for /usr.
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr --component dev >/dev/null
(cd "$scratch/installed" && find . -type f | sed "s|^\./usr/lib/pkgconfig/|./usr/lib/$triplet/pkgconfig/|" | sort) \
    >"$scratch/expected"
echo "./usr/share/doc/libskirmish-dev/changelog.gz" >>"$scratch/expected"
echo "./usr/share/doc/libskirmish-dev/copyright" >>"$scratch/expected"
(cd "$root" && find . -type f | sort) >"$scratch/packaged"
diff -u <(sort -u "$scratch/expected") "$scratch/packaged" ||
    fail "the package's files are not the dev component's (- expected, + packaged)"
compgen -G "$root/usr/lib/$triplet/pkgconfig/skirmish-*.pc" >/dev/null || fail "no pkg-config file in usr/lib/$triplet/pkgconfig"

# pkg-config finds the unpacked tree from the files' own place.
export PKG_CONFIG_PATH=$root/usr/lib/$triplet/pkgconfig
libdir=$(pkg-config --variable=libdir skirmish-sprite)
[[ $(realpath "$libdir") == "$(realpath "$root/usr/lib")" ]] || fail "skirmish-sprite.pc gives the libdir $libdir"
consumer=$source/tests/library/consumer
# shellcheck disable=SC2046  # pkg-config's words are meant to be split
g++ -std=c++20 "$consumer/main.cpp" $(pkg-config --cflags --libs skirmish-sprite) -o "$scratch/consumer-pc" ||
    fail "the program does not build through pkg-config"
"$scratch/consumer-pc" || fail "the program built through pkg-config fails"

cmake -S "$consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >"$scratch/cmake.log" 2>&1 &&
    cmake --build "$scratch/consumer" >>"$scratch/cmake.log" 2>&1 ||
    { cat "$scratch/cmake.log" >&2; fail "the program does not build through find_package"; }
"$scratch/consumer/consumer" || fail "the program built through find_package fails"
echo PASS
