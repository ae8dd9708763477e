#!/usr/bin/env bash
# `cmake --install` of the game's component puts the programs, the desktop entry, the
# software centre's description, the icons, the manual pages and the documents under
# DESTDIR + the prefix and nowhere else, and the installed simulator runs; the whole
# install is the game's component and the development one together.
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

# Everything the install puts anywhere belongs to the game's component or the development
# one, the two that the Debian packages are made of: nothing is left out of both.
for component in all game dev; do
    option=()
    [[ $component == all ]] || option=(--component "$component")
    DESTDIR="$scratch/$component" cmake --install "$build" --prefix "$prefix" "${option[@]}" >/dev/null ||
        fail "cmake --install ${option[*]} failed"
    (cd "$scratch/$component" && find . -type f | sort) >"$scratch/$component.files"
done
sort -u "$scratch/game.files" "$scratch/dev.files" >"$scratch/packaged.files"
if ! diff -u "$scratch/all.files" "$scratch/packaged.files"; then
    fail "the whole install and the game's and the dev components differ (- whole install, + the components)"
fi

out=$("$scratch/root$prefix/games/skirmish-sim" --version)
[[ "$out" == *"$version"* ]] || fail "skirmish-sim --version says '$out', expected $version"
"$scratch/root$prefix/games/skirmish-sim" --frames 10 || fail "the installed skirmish-sim --frames 10 failed"
echo PASS
