#!/usr/bin/env bash
# The Windows zip: exactly the folder skirmish-<version>-windows-x64/ with both programs,
# the README and the licence; skirmish.exe a windowed (GUI) program with an icon and
# version information among its resources, skirmish-sim.exe a console program; both
# 64-bit and importing Windows' own DLLs only (static C, C++ and thread runtimes, SDL
# linked in).
#   test_zip.sh ZIP VERSION
set -uo pipefail
zip=${1:?usage: $0 ZIP VERSION}
version=${2:?usage: $0 ZIP VERSION}
objdump=x86_64-w64-mingw32-objdump
strings=x86_64-w64-mingw32-strings
for tool in unzip "$objdump" "$strings"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

folder=skirmish-$version-windows-x64
expected=$(printf '%s\n' "$folder/" "$folder/LICENSE.txt" "$folder/README.md" "$folder/skirmish-sim.exe" \
    "$folder/skirmish.exe")
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[[ $listed == "$expected" ]] || fail "the zip holds [${listed//$'\n'/ }], expected [${expected//$'\n'/ }]"
unzip -q "$zip" -d "$scratch" || { fail "the zip does not unpack"; exit 1; }
here=$(cd "$(dirname "$0")/../.." && pwd)
cmp -s "$scratch/$folder/README.md" "$here/README.md" || fail "README.md is not the project's README"
cmp -s "$scratch/$folder/LICENSE.txt" "$here/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"

# The DLLs every Windows has (the system's own and its API sets); nothing from mingw
# (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) nor SDL2.dll.
system_dll='^(advapi32|cfgmgr32|comdlg32|gdi32|hid|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|shlwapi|user32|uuid|version|winmm|api-ms-win-[a-z0-9-]+)\.dll$'
check_program() {  # name subsystem
    local exe=$scratch/$folder/$1 headers imports unknown
    headers=$("$objdump" -p "$exe") || { fail "$1: objdump cannot read it"; return; }
    grep -q '^Magic[[:space:]]*020b' <<<"$headers" || fail "$1 is not a 64-bit (PE32+) program"
    grep -q "^Subsystem[[:space:]].*($2)" <<<"$headers" || fail "$1: subsystem $(grep '^Subsystem' <<<"$headers"), expected $2"
    imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" | sort -u)
    [[ -n $imports ]] || fail "$1 imports no DLL at all"
    unknown=$(grep -Ev "$system_dll" <<<"$imports")
    [[ -z $unknown ]] || fail "$1 imports DLLs that are not Windows' own: ${unknown//$'\n'/ }"
    echo "$1: $(grep '^Subsystem' <<<"$headers" | sed 's/^Subsystem[[:space:]]*//'), imports ${imports//$'\n'/ }"
}
check_program skirmish.exe "Windows GUI"
check_program skirmish-sim.exe "Windows CUI"

# The resources of skirmish.exe: the icon (PNG pictures) and the version information,
# whose strings are UTF-16.
exe=$scratch/$folder/skirmish.exe
grep -q '\.rsrc' < <("$objdump" -h "$exe") || fail "skirmish.exe has no resources"
wide_strings=$("$strings" -e l "$exe")
grep -qx "ProductVersion" <<<"$wide_strings" || fail "skirmish.exe has no version information"
grep -qx "$version" <<<"$wide_strings" || fail "skirmish.exe's version information does not say $version"
LC_ALL=C grep -qaF $'\x89PNG' "$exe" || fail "skirmish.exe holds no icon picture"
# Both programs' manifest sets UTF-8 as their code page; it is skirmish-sim.exe's only
# resource (no icon, no version information).
for program in skirmish.exe skirmish-sim.exe; do
    LC_ALL=C grep -qaF '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8' \
        "$scratch/$folder/$program" || fail "$program has no manifest with UTF-8 as its code page"
done
sim_exe=$scratch/$folder/skirmish-sim.exe
LC_ALL=C grep -qaF $'\x89PNG' "$sim_exe" && fail "skirmish-sim.exe holds an icon picture"
"$strings" -e l "$sim_exe" | grep -qx "ProductVersion" && fail "skirmish-sim.exe has version information"

((failures == 0)) || exit 1
echo "PASS"
