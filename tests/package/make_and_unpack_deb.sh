#!/usr/bin/env bash
# Shared by the package tests: builds the Debian package of a build tree with CPack into
# <scratch>/out and unpacks it with dpkg -x into <scratch>/root; prints the package's path.
#   make_and_unpack_deb.sh <build-dir> <scratch>
set -euo pipefail
build=$1
scratch=$2

for tool in cpack dpkg dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
shopt -s nullglob
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} == 1 ]] || { echo "FAIL: cpack made ${#debs[@]} .deb files, expected 1" >&2; exit 1; }
dpkg -x "${debs[0]}" "$scratch/root"
echo "${debs[0]}"
