#!/usr/bin/env bash
# The reference's check catches what it is for: a public header with an undocumented
# class member, an undocumented free function and a comment that is no Doxygen comment
# makes tools/api_reference.sh fail and name each of them, counted under its folder.
#   check_catches_undocumented.sh WORK_DIR   (a folder of the build tree; removed after)
set -euo pipefail
work=$(realpath -m "$1")
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/headers"
cat >"$work/headers/probe.h" <<'HEADER'
/// \file
/// A header for the check's own test.
#pragma once

/// A documented class.
class TProbe {
public:
    /// A documented member.
    int Documented() const;
    int Undocumented() const;
    // A plain comment, which is no documentation.
    void PlainComment();
};

int FreeUndocumented(int value);
HEADER
status=0
"$tools/api_reference.sh" "$work/out" "$work/headers" >"$work/report.txt" 2>&1 || status=$?
fail() { echo "$1" >&2; tail -n 20 "$work/report.txt" >&2; exit 1; }
((status == 1)) || fail "the check passed (status $status) over undocumented members"
for member in 'Member Undocumented() const (function) of class TProbe' \
    'Member PlainComment() (function) of class TProbe' \
    'Member FreeUndocumented(int value) (function) of file probe.h'; do
    grep -qF "probe.h:" "$work/report.txt" && grep -qF "$member is not documented" "$work/report.txt" ||
        fail "not reported: $member"
done
grep -q 'Member Documented()' "$work/report.txt" && fail "a documented member was reported"
grep -qE "^ +3 $work/headers\$" "$work/report.txt" || fail "the probe's three warnings are not counted under its folder"
echo "the check reports the probe's three undocumented members"
