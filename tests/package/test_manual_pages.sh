#!/usr/bin/env bash
# The manual pages and the Debian changelog agree with the programs: each page names
# exactly the options of its program's --help, man reads it without a warning (as
# lintian's check does), and the pages, the changelog and the metainfo's newest release
# all give the project's version; the changelog's date is the release's.
#   test_manual_pages.sh <build-dir> <version> <source-dir>
set -euo pipefail
build=$1
version=$2
source=$3
packaging=$source/packaging

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in man dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

# The options of a text: words starting with - or --, page source escapes (\-) undone.
options() { sed 's/\\-/-/g' | grep -oE '(^|[^[:alnum:]-])--?[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u | tr '\n' ' '; }
for program in skirmish skirmish-sim; do
    page=$packaging/man/$program.6
    from_help=$("$build/bin/$program" --help | options)
    # The page's own text, without its comment lines.
    from_page=$(grep -v '^\.\\"' "$page" | options)
    echo "$program: --help [$from_help], page [$from_page]"
    [[ $from_help == "$from_page" ]] || fail "$program.6 does not name exactly the options of $program --help"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man warns about $program.6: $warnings"
    grep -q "^\.TH .* \"Skirmish $version\" " "$page" || fail "$program.6 does not say Skirmish $version"
done

changelog=$packaging/debian/changelog
[[ $(dpkg-parsechangelog -l "$changelog" -S Version) == "$version" ]] ||
    fail "the changelog's newest entry is not $version"
metainfo=$(echo "$packaging"/*.metainfo.xml)
release=$(sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo" | head -n 1)
[[ $release == "$version $(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" ]] ||
    fail "the metainfo's newest release ($release) is not the changelog's version and date"
((failures == 0)) || exit 1
echo PASS
