#!/usr/bin/env bash
# The software centre's description (AppStream metainfo) in the game's Debian package:
# appstreamcli validates it alone and with the unpacked package's tree (its desktop entry,
# icon) with no issue at all, pedantic hints included; and it agrees with the rest of the
# package: its id is the desktop entry's name, its categories the entry's, its release the
# project's version, the programs it provides are in the package, and each screenshot is
# a picture of docs/ with the size it gives.
#   test_metainfo.sh <build-dir> <version> <source-dir>
set -euo pipefail
build=$1
version=$2
source=$3

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in appstreamcli identify; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$(dirname "$0")/make_and_unpack_deb.sh" "$build" "$scratch" >/dev/null
root=$scratch/root
shopt -s nullglob
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
((${#metainfos[@]} == 1)) || { echo "FAIL: the package has ${#metainfos[@]} metainfo files, expected 1" >&2; exit 1; }
metainfo=${metainfos[0]}
id=$(basename "$metainfo" .metainfo.xml)
echo "metainfo $id"

# Any issue, of whatever severity, is a line "X: ..." (E, W, I or P).
validate() {  # description appstreamcli-arguments...
    local what=$1 out
    shift
    out=$(appstreamcli "$@" --pedantic --no-net 2>&1) || true
    echo "$out"
    grep -Eq '^[[:space:]]*[EWIP]: ' <<<"$out" && fail "appstreamcli finds issues in $what"
    grep -q 'Validation was successful' <<<"$out" || fail "appstreamcli does not validate $what"
}
validate "the metainfo" validate "$metainfo"
validate "the package's tree" validate-tree "$root"

# One value of the metainfo: the text of the first element matching the pattern.
value() { sed -n "s|.*$1.*|\\1|p" "$metainfo" | head -n 1; }
[[ $(value '<id>\([^<]*\)</id>') == "$id" ]] || fail "the metainfo's file name and its id differ"
desktop=$root/usr/share/applications/$id.desktop
[[ -f $desktop ]] || fail "no desktop entry $id.desktop, the metainfo's id"
[[ $(value '<launchable type="desktop-id">\([^<]*\)</launchable>') == "$id.desktop" ]] ||
    fail "the metainfo does not launch $id.desktop"
categories=$(sed -n 's|.*<category>\([^<]*\)</category>.*|\1;|p' "$metainfo" | tr -d '\n')
[[ -f $desktop && "Categories=$categories" == "$(grep '^Categories=' "$desktop")" ]] ||
    fail "the metainfo's categories ($categories) are not the desktop entry's"
release=$(value '<release version="\([^"]*\)"')
[[ $release == "$version" ]] || fail "the newest release is $release, the project's version $version"
icon=$(value '<icon type="stock">\([^<]*\)</icon>')
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null || fail "no icon $icon in the package"

provided=$(sed -n 's|.*<binary>\([^<]*\)</binary>.*|\1|p' "$metainfo" | sort | tr '\n' ' ')
[[ $provided == "skirmish skirmish-sim " ]] || fail "the metainfo provides [$provided], expected both programs"
for program in $provided; do
    [[ -x $root/usr/games/$program ]] || fail "the metainfo provides $program, which the package lacks"
done

# Screenshots: https://<host>/docs/NAME.png, a picture of docs/ of the size given.
shots=0
while read -r width height url; do
    shots=$((shots + 1))
    picture=$source/docs/$(basename "$url")
    [[ $url == https://*/docs/*.png && -f $picture ]] || { fail "screenshot $url is no picture of docs/"; continue; }
    [[ $(identify -format '%w %h' "$picture") == "$width $height" ]] ||
        fail "screenshot $url is said to be ${width}x$height, docs/$(basename "$url") is $(identify -format '%wx%h' "$picture")"
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
((shots == 3)) || fail "$shots screenshots, expected the three of docs/"

((failures == 0)) || exit 1
echo PASS
