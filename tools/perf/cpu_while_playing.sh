#!/usr/bin/env bash
# CPU taken by the real game window while it plays (focused, frames running) and while
# another window has the focus (frames stopped): user + system seconds of the process.
# Run on a virtual X server with a window manager:
#   tests/xvfb/run-in-xvfb.sh tools/perf/cpu_while_playing.sh out/release/bin/skirmish
# SKIRMISH_CPU_SECONDS sets the length of each of the two measures (default 20).
set -euo pipefail
binary=$1
seconds=${SKIRMISH_CPU_SECONDS:-20}
ticks=$(getconf CLK_TCK)

game_pid=""
other_pid=""
cleanup() {
    [[ -n "$other_pid" ]] && kill "$other_pid" 2>/dev/null
    [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null
    wait 2>/dev/null || true
}
trap cleanup EXIT

# utime + stime of the game so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }

measure() {  # label
    local before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v label="$1" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
        'BEGIN { printf "%-9s %6.2f CPU s in %d s = %5.1f %% of a core\n", label, t / hz, s, 100 * t / hz / s }'
}

"$binary" &
game_pid=$!
# A window that is mapped by name (it may come and go while the program starts).
activate() {  # xdotool search arguments...
    local window
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1) || true
        [[ -n "$window" ]] && xdotool windowactivate --sync "$window" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "cpu_while_playing: no window for $*" >&2
    return 1
}

activate --name '^Form1$'
sleep 2  # start-up settled
measure active

# Another window takes the focus: the game's frames stop.
xmessage -geometry 300x60+900+10 "elsewhere" &
other_pid=$!
activate --class Xmessage
sleep 1
measure inactive
