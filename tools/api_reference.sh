#!/usr/bin/env bash
# Writes the engine's API reference (docs/Doxyfile) into OUT/html and fails on any
# Doxygen warning; the warnings are in OUT/warnings.log, counted here for each folder.
#   tools/api_reference.sh [OUT [FOLDER...]]   (OUT default out/docs; each FOLDER's
#   headers are read too, as the check's own test does)
set -euo pipefail
out=$(realpath -m "${1:-out/docs}")
extra=()
for folder in "${@:2}"; do extra+=("$(realpath "$folder")"); done
cd "$(dirname "$0")/.."
root=$PWD
command -v doxygen >/dev/null || { echo "doxygen is not installed (tools/debian-packages.txt)" >&2; exit 1; }
rm -rf "$out/html" "$out/include" "$out/warnings.log"
# Doxygen reads the sources through OUT/include/skirmish/, links to the source tree's
# entries, so that the reference names each header as a program includes it
# (<skirmish/sprite/sprite.h>).
view="$out/include/skirmish"
mkdir -p "$view"
for entry in "$root"/*; do ln -s "$entry" "$view/$(basename "$entry")"; done
version=$(sed -nE 's/^project\(skirmish VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
status=0
{
    cat docs/Doxyfile
    echo "OUTPUT_DIRECTORY = \"$out\""
    echo "WARN_LOGFILE = \"$out/warnings.log\""
    echo "STRIP_FROM_PATH = \"$view\""
    echo "STRIP_FROM_INC_PATH = \"$out/include\""
    echo "PROJECT_NUMBER = $version"
    if [[ -f docs/engine.md ]]; then echo "INPUT += docs/engine.md"; fi
    for folder in "${extra[@]}"; do echo "INPUT += \"$folder\""; done
} | (cd "$view" && doxygen -) || status=$?
rm -rf "$out/include"
# The warnings (errors, as WARN_AS_ERROR calls them) with the sources' own paths, each
# once (Doxygen repeats a base class's for every derived class), by file and line, and
# their count by folder: a FOLDER given, else the first folder of the source tree's
# (platform/, sprite/...).
sed -i "s|$view/|$root/|g" "$out/warnings.log"
warnings=$(grep -E '(^|: )(warning|error):' "$out/warnings.log" | sort -u | sort -t: -k1,1 -k2,2n || true)
count=$(grep -c . <<<"$warnings" || true)
if ((count > 0 || status != 0)); then
    echo "$warnings" >&2
    echo "Doxygen warnings: $count (all of them in $out/warnings.log)" >&2
    echo "$warnings" | sed -E 's/:[0-9]+: (warning|error):.*//; s/: (warning|error):.*//' |
        while read -r file; do
            for folder in "${extra[@]}"; do
                [[ $file == "$folder"/* ]] && { echo "$folder"; continue 2; }
            done
            case $file in
            "$root"/*/*) file=${file#"$root"/}; echo "${file%%/*}/" ;;
            /*) dirname "$file" ;;
            *) echo "(settings)" ;;
            esac
        done | sort | uniq -c >&2
    exit 1
fi
echo "API reference: $out/html/index.html"
