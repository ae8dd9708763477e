#!/usr/bin/env bash
# While the error report (a message box) is shown, SIGTERM still ends the program at
# once, and the box goes with it: SDL shows it from a child process of its own.
#   test_error_report_signal.sh <skirmish-binary> <error_report_probe-binary>
set -uo pipefail
probe=$2

source "$(dirname "$0")/game_window.sh"

"$probe" "The display cannot be initialized" 2>/dev/null &
pid=$!
# xdotool does not find SDL's message box by its name; the window tree lists it. The tree
# is read whole first: `grep -q` ends at its first match, and under pipefail the writer's
# SIGPIPE on the rest of a tree longer than one buffer would read as "no box".
box_shown() {
    local tree
    tree=$(xwininfo -root -tree 2>/dev/null) && grep -qE '^ *0x[0-9a-f]+ "skirmish": ' <<<"$tree"
}
wait_for box_shown || fail "no message box titled skirmish"
children=$(pgrep -P "$pid" | tr '\n' ' ')
echo "message box shown (process $pid, children: ${children:-none})"

kill -TERM "$pid"
wait_for game_ended || fail "the program is still running 30 s after SIGTERM"
status=0
wait "$pid" || status=$?
pid=""
echo "ended with status $status"
((status == 128 + 15)) || fail "status $status, expected the end by SIGTERM (143)"
box_gone() { ! box_shown; }
wait_for box_gone || fail "the message box outlived its program"
# Gone, or a zombie that whoever inherited it has not reaped yet.
process_gone() { [[ "$(ps -o stat= -p "$1" 2>/dev/null)" != [^Z]* ]]; }
for child in $children; do
    wait_for process_gone "$child" || fail "the box's process $child outlived its program"
done
echo "PASS"
