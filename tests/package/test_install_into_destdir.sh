#!/usr/bin/env bash
# `cmake --install` of the game's component puts the programs, the desktop entry, the
# software centre's description, the icons, the manual pages and the documents under
# DESTDIR + the prefix and nowhere else, and the installed simulator runs.
#   test_install_into_destdir.sh <build-dir> <version>
set -euo pipefail
build=$1
version=$2
prefix=/opt/skirmish-test

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" --component game >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

expected=(
    games/skirmish
    games/skirmish-sim
    share/applications/org.example.skirmish.desktop
    share/metainfo/org.example.skirmish.metainfo.xml
    share/man/man6/skirmish.6.gz
    share/man/man6/skirmish-sim.6.gz
    share/icons/hicolor/64x64/apps/skirmish.png
    share/icons/hicolor/128x128/apps/skirmish.png
    share/icons/hicolor/256x256/apps/skirmish.png
    share/doc/skirmish/LICENSE
    share/doc/skirmish/README.md
    share/doc/skirmish/copyright
    share/doc/skirmish/changelog.gz
)
(cd "$scratch/root" && find . -type f | sed 's|^\./||' | sort) >"$scratch/installed"
printf "${prefix#/}/%s\n" "${expected[@]}" | sort >"$scratch/expected"
if ! diff -u "$scratch/expected" "$scratch/installed"; then
    fail "the installed files are not the expected ones (- expected, + installed)"
fi
for program in skirmish skirmish-sim; do
    [[ -x "$scratch/root$prefix/games/$program" ]] || fail "games/$program is not executable"
done

desktop-file-validate "$scratch/root$prefix/share/applications/org.example.skirmish.desktop" ||
    fail "the installed desktop entry is not valid"

out=$("$scratch/root$prefix/games/skirmish-sim" --version)
[[ "$out" == *"$version"* ]] || fail "skirmish-sim --version says '$out', expected $version"
"$scratch/root$prefix/games/skirmish-sim" --frames 10 || fail "the installed skirmish-sim --frames 10 failed"
echo PASS
