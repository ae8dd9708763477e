#!/usr/bin/env bash
# xvfb-screen: 3840x2160x24
# Full screen on a 3840 x 2160 screen keeps the game at its designed speed: the scaled
# present runs beside the game and never holds a frame back. The game plays 10 s in
# full screen (tools/perf/game_speed.sh) and counts its own frames (--frame-report);
# with SKIRMISH_MIN_RATE set (optimised builds; the tests set 90, which leaves room
# for a loaded machine under the designed 100) the rate must reach it. It must always
# end with status 0.
#   test_full_screen_rate.sh <skirmish-binary>
set -uo pipefail
binary=$1
speed="$(dirname "$0")/../../tools/perf/game_speed.sh"

# A run falls short when other processes hold both cores for seconds (the test command
# runs the browser's and Wine's tests beside this one): up to three runs, the best counts.
best=0
for attempt in 1 2 3; do
    report=$(SKIRMISH_SPEED_FULLSCREEN=1 bash "$speed" "$binary") || { echo "FAIL: the game did not play to its end" >&2; exit 1; }
    echo "$report"
    rate=$(sed -n 's/^skirmish: .* game frames in .* s, \([0-9.]*\) a second$/\1/p' <<<"$report")
    [[ -n "$rate" ]] || { echo "FAIL: no frame report" >&2; exit 1; }
    best=$(awk -v r="$rate" -v b="$best" 'BEGIN { print (r > b ? r : b) }')
    [[ -z "${SKIRMISH_MIN_RATE:-}" ]] && break
    awk -v r="$best" -v m="$SKIRMISH_MIN_RATE" 'BEGIN { exit !(r >= m) }' && break
    echo "run $attempt: $rate game frames a second (load average $(cut -d' ' -f1 /proc/loadavg)); once more" >&2
done
if [[ -n "${SKIRMISH_MIN_RATE:-}" ]] && ! awk -v r="$best" -v m="$SKIRMISH_MIN_RATE" 'BEGIN { exit !(r >= m) }'; then
    echo "FAIL: at best $best game frames a second in full screen, fewer than $SKIRMISH_MIN_RATE" >&2
    exit 1
fi
echo "PASS"
