#!/usr/bin/env bash
# While the error report (a message box) is shown, SIGTERM still ends the program at
# once, and the box goes with it: SDL shows it from a child process of its own.
#   test_error_report_signal.sh <skirmish-binary> <error_report_probe-binary>
set -uo pipefail
probe=$2

source "$(dirname "$0")/game_window.sh"

"$probe" "The display cannot be initialized" 2>/dev/null &
pid=$!
box_shown() { xdotool search --onlyvisible --name '^skirmish$' >/dev/null 2>&1; }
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
for child in $children; do
    kill -0 "$child" 2>/dev/null && fail "the box's process $child outlived its program"
done
echo "PASS"
