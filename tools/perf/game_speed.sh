#!/usr/bin/env bash
# The real window's speed as the game itself counts it: game frames a second (frames
# that moved the game, printed by `skirmish --frame-report` at its end), and the CPU
# the process took meanwhile. The window plays focused for SKIRMISH_SPEED_SECONDS
# (default 10) and is then closed with Escape; with SKIRMISH_SPEED_FULLSCREEN=1 it is
# first switched to full screen (Alt+Enter). Run on a virtual X server with a window
# manager; options after the binary go to the game:
#   tests/xvfb/run-in-xvfb.sh tools/perf/game_speed.sh out/release/bin/skirmish
#   tests/xvfb/run-in-xvfb.sh tools/perf/game_speed.sh out/release/bin/skirmish --pace-to-display
set -uo pipefail
binary=$1
shift
seconds=${SKIRMISH_SPEED_SECONDS:-10}
ticks=$(getconf CLK_TCK)
out=$(mktemp)
trap 'rm -f "$out"' EXIT

source "$(dirname "$0")/../../tests/xvfb/game_window.sh"
on_fail='rm -f "$out"'

start_game "$binary" --frame-report "$@" >"$out"
focus_game
if [[ "${SKIRMISH_SPEED_FULLSCREEN:-0}" == 1 ]]; then
    xdotool key alt+Return
    sleep 0.5
    focus_game
fi
cpu_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep "$seconds"
cpu_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
quit_with_escape
[[ $exit_status == 0 ]] || fail "exit status $exit_status"
cat "$out"
awk -v t=$((cpu_after - cpu_before)) -v hz="$ticks" -v s="$seconds" \
    'BEGIN { printf "CPU while playing: %.2f s in %d s = %.1f %% of a core\n", t / hz, s, 100 * t / hz / s }'
