#!/usr/bin/env bash
# skirmish.exe under Wine records and traces into files named outside the ANSI code page
# (Cyrillic, Japanese, an emoji): a short game with a key held, then Escape; both files
# are there under their names, the trace ending with Escape.
#   test_unicode_outputs_under_wine.sh <launcher of skirmish.exe>   (run by run-in-xvfb.sh
#   and with-wine-prefix.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/../xvfb/game_window.sh"
work=$(mktemp -d)
on_fail='xdotool keyup Right 2>/dev/null; rm -rf "$work"'
cd "$work" || fail "no scratch folder"

record="запись-日本語.txt"
trace="трасса-🚀😀.jsonl"
start_game "$binary" --record "$record" --trace "$trace"
focus_game
xdotool keydown Right
sleep 0.3
xdotool keyup Right
quit_with_escape
[[ $exit_status == 0 ]] || fail "exit status $exit_status"

[[ -s $record ]] || fail "no recording named '$record' ($(ls | tr '\n' ' '))"
[[ -s $trace ]] || fail "no trace named '$trace' ($(ls | tr '\n' ' '))"
grep -q 'down Right' "$record" || fail "the recording has not the key held: $(head -c 300 "$record")"
grep -q '^{"end":"escape",' < <(tail -n 1 "$trace") || fail "the trace does not end with Escape: $(tail -c 100 "$trace")"
others=$(ls | grep -vxF -e "$record" -e "$trace")
[[ -z $others ]] || fail "other files written: $others"
echo "recording: $(wc -l <"$record") lines, trace: $(wc -l <"$trace") lines"
cd / && rm -rf "$work"
echo "PASS"
