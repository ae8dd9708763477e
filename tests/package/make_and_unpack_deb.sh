#!/usr/bin/env bash
# Shared by the package tests: builds the Debian packages of a build tree with CPack into
# <scratch>/out (the game's, skirmish, and the development one, libskirmish-dev) and
# unpacks one of them with dpkg -x into <scratch>/root; prints its path.
#   make_and_unpack_deb.sh <build-dir> <scratch> [package (default skirmish)]
set -euo pipefail
build=$1
scratch=$2
package=${3:-skirmish}

for tool in cpack dpkg dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
shopt -s nullglob
debs=("$scratch"/out/*.deb)
names=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | sort | tr '\n' ' ')
[[ $names == "libskirmish-dev skirmish " ]] ||
    { echo "FAIL: cpack made the packages [${names% }], expected [libskirmish-dev skirmish]" >&2; exit 1; }
for deb in "${debs[@]}"; do
    if [[ $(dpkg-deb -f "$deb" Package) == "$package" ]]; then
        dpkg -x "$deb" "$scratch/root"
        echo "$deb"
        exit 0
    fi
done
echo "FAIL: no package $package" >&2
exit 1
