#!/usr/bin/env bash
# Writes the engine's API reference (docs/Doxyfile) into OUT/html and fails on any
# Doxygen warning; the warnings are in OUT/warnings.log, counted here for each folder.
#   tools/api_reference.sh [OUT]   (default out/docs)
set -euo pipefail
out=$(realpath -m "${1:-out/docs}")
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || { echo "doxygen is not installed (tools/debian-packages.txt)" >&2; exit 1; }
rm -rf "$out/html" "$out/warnings.log"
mkdir -p "$out"
version=$(sed -nE 's/^project\(skirmish VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
status=0
{
    cat docs/Doxyfile
    echo "OUTPUT_DIRECTORY = \"$out\""
    echo "WARN_LOGFILE = \"$out/warnings.log\""
    echo "PROJECT_NUMBER = $version"
    if [[ -f docs/engine.md ]]; then echo "INPUT += docs/engine.md"; fi
} | doxygen - || status=$?
# The warnings (errors, as WARN_AS_ERROR calls them) by the folder of the file they are about (the first one of its path).
count=$(grep -cE ': (warning|error):' "$out/warnings.log" || true)
if ((count > 0 || status != 0)); then
    cat "$out/warnings.log" >&2
    echo "Doxygen warnings: $count" >&2
    grep -E ': (warning|error):' "$out/warnings.log" | sed -E "s|^$PWD/||; s|^([^/:]+)/.*|\1/|; s|^[^/]*\$|(settings)|" |
        sort | uniq -c >&2
    exit 1
fi
echo "API reference: $out/html/index.html"
