#!/usr/bin/env bash
# Debian's package checker over both packages of this build, the game's and the
# development one: no error and no warning (the informational tags are shown, not
# counted). An override may only be one that the package ships, each with a comment
# line giving its reason, and it must still be needed (lintian reports it otherwise).
#   test_lintian.sh <build-dir> <source-dir>
set -euo pipefail
build=$1
source=$2
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Every override in the sources has its reason on the comment line before it.
shopt -s nullglob
for overrides in "$source"/packaging/debian/*.lintian-overrides; do
    awk -v file="$(basename "$overrides")" '
        /^#/ { reason = 1; next }
        /^[[:space:]]*$/ { reason = 0; next }
        !reason { print "FAIL: " file ": override without a reason: " $0; bad = 1 }
        { reason = 0 }
        END { exit bad }' "$overrides" >&2 || failures=$((failures + 1))
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# lintian's own working files go there too, whether it ends well or not.
export TMPDIR=$scratch
"$(dirname "$0")/make_and_unpack_deb.sh" "$build" "$scratch" >/dev/null
for deb in "$scratch"/out/*.deb; do
    echo "== lintian $(basename "$deb")"
    status=0
    # Root is warned against for unpacking untrusted packages; these are our own.
    lintian --fail-on error,warning --display-info --show-overrides --tag-display-limit 0 "$deb" \
        2> >(grep -v 'running with root privileges is not recommended' >&2) || status=$?
    ((status == 0)) || fail "lintian finds errors or warnings in $(basename "$deb") (status $status)"
done
((failures == 0)) || exit 1
echo PASS
