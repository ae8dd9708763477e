#!/usr/bin/env bash
# A suite that `./build.sh test` runs in the background (the browser's and the Windows
# build with their tests, the fuzz runs), seen from the plain suite: waits for the job to
# end, shows its output, fails when it failed, and then runs COMMAND, if any (a build's
# tests).
#   background_job_suite.sh STATE_PREFIX [COMMAND...]
# STATE_PREFIX.log is the job's output, STATE_PREFIX.pid names it while it runs and
# STATE_PREFIX.status holds its exit status once it has ended. With none of them (no job
# was started, as in a contributor's own `ctest`), the test is skipped (status 77).
set -uo pipefail
state=$1
shift
while [[ ! -e $state.status ]]; do
    if [[ ! -e $state.pid ]] || ! kill -0 "$(cat "$state.pid" 2>/dev/null)" 2>/dev/null; then
        [[ -e $state.status ]] && break
        echo "no job to wait for: $state.status is missing (./build.sh test starts it)"
        exit 77
    fi
    sleep 2
done
cat "$state.log"
status=$(cat "$state.status")
if [[ $status != 0 ]]; then
    echo "the job failed (status $status)" >&2
    exit 1
fi
(($# == 0)) || exec "$@"
