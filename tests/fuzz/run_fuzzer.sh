#!/usr/bin/env bash
# A bounded run of one libFuzzer target on a scratch copy of its seed corpus (the seeds
# stay as they are). Whatever it finds fails the test and is kept in FINDINGS_DIR.
#   run_fuzzer.sh FUZZER CORPUS_DIR RUNS FINDINGS_DIR [DICTIONARY]
# The run ends after RUNS inputs rather than after a time, so that it does the same work
# however busy the machine is (the test command runs it beside other work, at the lowest
# priority).
set -euo pipefail
fuzzer=$1 corpus=$2 runs=$3 findings=$4 dictionary=${5:-}
name=$(basename "$fuzzer")
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$corpus"/* "$scratch"/
options=(-runs="$runs" -print_final_stats=1 -artifact_prefix="$findings/$name-")
[[ -n $dictionary ]] && options+=(-dict="$dictionary")
log=$findings/$name.log
if ! "$fuzzer" "${options[@]}" "$scratch" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name found a failing input; it is kept in $findings/" >&2
    exit 1
fi
grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1
