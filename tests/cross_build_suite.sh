#!/usr/bin/env bash
# The tests of a build that `./build.sh test` runs in the background (the browser's, the
# Windows one): waits for that build to end, shows its log, and runs its tests.
#   cross_build_suite.sh STATE_PREFIX TEST_COMMAND...
# STATE_PREFIX.log is the build's output, STATE_PREFIX.pid names it while it runs and
# STATE_PREFIX.status holds its exit status once it has ended. With none of them (no
# build was started, as in a contributor's own `ctest`), the test is skipped (status 77).
set -uo pipefail
state=$1
shift
while [[ ! -e $state.status ]]; do
    if [[ ! -e $state.pid ]] || ! kill -0 "$(cat "$state.pid" 2>/dev/null)" 2>/dev/null; then
        [[ -e $state.status ]] && break
        echo "no build to wait for: $state.status is missing (./build.sh test starts the build)"
        exit 77
    fi
    sleep 2
done
cat "$state.log"
status=$(cat "$state.status")
if [[ $status != 0 ]]; then
    echo "the build failed (status $status)" >&2
    exit 1
fi
exec "$@"
