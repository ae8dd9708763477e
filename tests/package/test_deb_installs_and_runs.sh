#!/usr/bin/env bash
# The Debian packages: built by CPack from this build, the game's (section games) depends
# on the runtime SDL2 library (not the -dev package), unpacks (dpkg -x) into a scratch
# root with everything under /usr, its desktop entry is valid and names an icon it ships,
# and the unpacked skirmish-sim runs ten frames; the development package (section
# libdevel) depends on SDL 2's development package.
#   test_deb_installs_and_runs.sh <build-dir> <version>
set -euo pipefail
build=$1
version=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$("$(dirname "$0")/make_and_unpack_deb.sh" "$build" "$scratch")
root="$scratch/root"
echo "package $(basename "$deb")"

[[ "$(dpkg-deb -f "$deb" Package)" == skirmish ]] || fail "package name is not skirmish"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "package version is not $version"
[[ "$(dpkg-deb -f "$deb" Section)" == games ]] || fail "the game's section is not games"
dev=$(dirname "$deb")/libskirmish-dev_${version}_$(dpkg-deb -f "$deb" Architecture).deb
[[ -f $dev ]] || fail "no $(basename "$dev") beside the game's package"
[[ "$(dpkg-deb -f "$dev" Section)" == libdevel ]] || fail "the development package's section is not libdevel"
grep -Eq '(^|, )libsdl2-dev( |,|$)' <<<"$(dpkg-deb -f "$dev" Depends)" ||
    fail "the development package does not depend on libsdl2-dev"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "the package does not depend on libsdl2-2.0-0"
grep -q -- '-dev' <<<"$depends" && fail "the package depends on a development package"

# Everything lands under /usr.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr(/.*)?)?$' || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

desktop="$root/usr/share/applications/org.example.skirmish.desktop"
desktop-file-validate "$desktop" || fail "the packaged desktop entry is not valid"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry is not in the arcade games"
icon=$(sed -n 's/^Icon=//p' "$desktop")
exec=$(sed -n 's/^Exec=//p' "$desktop")
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null || fail "no icon $icon in the package"
[[ -x "$root/usr/games/$exec" ]] || fail "the desktop entry starts $exec, which the package lacks"

sim="$root/usr/games/skirmish-sim"
grep -q -- '--frames' < <("$sim" --help) || fail "skirmish-sim --help does not list --frames"
[[ "$("$sim" --version)" == *"$version"* ]] || fail "skirmish-sim --version does not say $version"
# The simulator needs no display; its trace ends with the frame it stopped at.
"$sim" --frames 10 --trace "$scratch/trace.jsonl" 2>"$scratch/sim.err" ||
    { cat "$scratch/sim.err" >&2; fail "skirmish-sim --frames 10 failed"; }
last=$(tail -n1 "$scratch/trace.jsonl")
[[ "$last" == '{"end":"limit","frame":10}' ]] || fail "the trace ends with '$last', expected ten frames run"
echo PASS
