#!/usr/bin/env bash
# skirmish.exe under Wine plays at the game's designed 100 frames a second: over 10 s of
# play in its focused window, its --frame-report counts at least 95 game frames a second.
# The processor time of the game's process (and of the Wine server, which carries its
# messages) over those seconds is printed alongside.
#   test_frame_rate_under_wine.sh <launcher of skirmish.exe>   (run by run-in-xvfb.sh
#   and with-wine-prefix.sh)
set -uo pipefail
binary=$1
seconds=${SKIRMISH_FRAME_RATE_SECONDS:-10}
ticks=$(getconf CLK_TCK)

source "$(dirname "$0")/../xvfb/game_window.sh"
work=$(mktemp -d)
on_fail='rm -rf "$work"'

# utime + stime of the process $1 so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
percent() {  # ticks
    awk -v t="$1" -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f %% of a core", 100 * t / hz / s }'
}

# One measure: plays for $seconds s, ends the game and leaves its rate in `rate`.
measure() {
    start_game "$binary" --frame-report >"$work/report"
    focus_game
    sleep 2  # start-up settled
    # The Wine server of this prefix (wineserver or wineserver64).
    local server="" candidate game_before game_after server_before server_after
    for candidate in $(pgrep -u "$(id -u)" '^wineserver' 2>/dev/null); do
        grep -qxF "WINEPREFIX=$WINEPREFIX" < <(tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null) && server=$candidate
    done
    game_before=$(cpu_ticks "$pid")
    server_before=$([[ -n $server ]] && cpu_ticks "$server" || echo 0)
    sleep "$seconds"
    game_after=$(cpu_ticks "$pid")
    server_after=$([[ -n $server ]] && cpu_ticks "$server" || echo 0)
    quit_with_escape
    [[ $exit_status == 0 ]] || fail "exit status $exit_status"
    cat "$work/report"
    echo "over $seconds s of play: the game's process $(percent $((game_after - game_before)))," \
        "the Wine server $(percent $((server_after - server_before)))"
    rate=$(sed -n 's/^skirmish: .* game frames in .* s, \([0-9.]*\) a second$/\1/p' "$work/report")
    [[ -n $rate ]] || fail "no frame report on standard output"
}

# A machine loaded by other work can delay the game's wake-ups by a frame or more now and
# then: a measure that falls short is taken once more before the test fails. A fault of
# the game's own (a renderer emulated in software, a wait that overshoots) falls short
# both times.
measure
if ! awk -v r="$rate" 'BEGIN { exit !(r >= 95) }'; then
    echo "$rate game frames a second (load average $(cut -d' ' -f1-3 /proc/loadavg)): measured once more"
    measure
fi
awk -v r="$rate" 'BEGIN { exit !(r >= 95) }' || fail "$rate game frames a second, expected at least 95"
rm -rf "$work"
echo "PASS"
