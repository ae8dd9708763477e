#!/usr/bin/env bash
# The game's threads at work, for a ThreadSanitizer build (./build.sh tsan): the
# full-screen presenter started and stopped by Alt+Enter cycles and window resizes while
# frames are drawn, and the outputs' writers behind slow readers. Any report of the
# sanitizer ends the game with status 66, which no case expects. A ship left alone is
# hit within seconds, so each game is short, and one that ends by itself before Escape
# (lost) has done its part as well.
#  1. Three games, each with a trace on standard output into a reader that takes 64 KiB
#     at a time with pauses and a recording into a FIFO whose reader comes 2 s late,
#     through an Alt+Enter cycle and four resizes: the game ends with status 0 and both
#     outputs whole.
#  2. A trace into a reader that never reads, with an Alt+Enter cycle: the game ends a
#     few seconds after Escape with status 1 and "not read to its end".
#  3. SIGINT in full screen, with a reader that takes nothing for 2 s: the game ends
#     with status 0 and a whole trace.
#   test_threads.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/../xvfb/game_window.sh"
work=$(mktemp -d)
readers=""
on_fail='[[ -n "$readers" ]] && kill $readers 2>/dev/null
    [[ -s $work/game.err ]] && { echo "the game'"'"'s standard error:"; cat "$work/game.err"; } >&2; rm -rf "$work"'
mkfifo "$work/trace" "$work/recording" "$work/never" "$work/interrupted"

screen=$(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
size() { xwininfo -id "$window" 2>/dev/null | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}'; }
alive() { kill -0 "$pid" 2>/dev/null; }
covers_screen() { ! alive || [[ "$(size)" == "$screen" ]]; }
windowed() { ! alive || ! covers_screen; }
# Every line of $1 is a whole JSON object, and the last one is an end line.
whole_trace() {
    [[ -s "$1" && $(tail -c1 "$1" | od -An -c | tr -d ' ') == '\n' ]] || return 1
    grep -vq '^{.*}$' "$1" && return 1
    grep -Eq '"end":"(escape|lost|won)"' < <(tail -n1 "$1")
}
# Reads standard input 64 KiB at a time, a fifth of a second between two pieces.
slow_reader() { while [[ $(head -c 65536 | tee -a "$1" | wc -c) -gt 0 ]]; do sleep 0.2; done; }
# Full screen and back, while the game runs.
alt_enter_cycle() {
    xdotool key alt+Return
    wait_for covers_screen || fail "$1: no full screen after Alt+Enter ($(size))"
    sleep 0.5
    alive && xdotool key alt+Return
    wait_for windowed || fail "$1: still full screen after the second Alt+Enter"
}
# Ends the game with Escape unless it has ended by itself, and checks its status.
ends_with() {  # case status
    alive && { focus_game; xdotool key Escape; }
    wait_for game_ended || fail "$1: the game is still running 30 s after Escape"
    exit_status=0
    wait "$pid" || exit_status=$?
    pid=""
    [[ $exit_status == "$2" ]] || fail "$1: exit status $exit_status, expected $2 ($(cat "$work/game.err"))"
}

# 1.
for round in 1 2 3; do
    rm -f "$work/trace.jsonl" "$work/recording.txt"
    slow_reader "$work/trace.jsonl" <"$work/trace" &
    readers="$!"
    game_stderr="$work/game.err" start_game "$binary" --trace - --record "$work/recording" >"$work/trace"
    focus_game
    (sleep 2 && cat "$work/recording" >"$work/recording.txt") &
    readers+=" $!"
    alt_enter_cycle "round $round"
    for geometry in "800 600" "320 240" "1000 700" "688 453"; do
        alive && xdotool windowsize "$window" $geometry 2>/dev/null
        sleep 0.2
    done
    ends_with "round $round" 0
    wait $readers
    readers=""
    whole_trace "$work/trace.jsonl" || fail "round $round: the trace read slowly is not whole"
    [[ -s "$work/recording.txt" && $(tail -c1 "$work/recording.txt" | od -An -c | tr -d ' ') == '\n' ]] ||
        fail "round $round: the recording read late does not end on a whole line"
    echo "round $round: $(grep -c '"drawn"' "$work/trace.jsonl") frames, $(tail -n1 "$work/trace.jsonl")"
done

# 2.
sleep 300 <"$work/never" &
readers="$!"
game_stderr="$work/game.err" start_game "$binary" --trace - >"$work/never"
focus_game
alt_enter_cycle "never read"
ends_with "never read" 1
kill $readers 2>/dev/null
wait $readers 2>/dev/null
readers=""
grep -q "cannot write the trace 'standard output': not read to its end" "$work/game.err" ||
    fail "never read: no message ($(cat "$work/game.err"))"
echo "never read: status 1 and the message"

# 3.
(sleep 2 && cat) <"$work/interrupted" >"$work/interrupted.jsonl" &
readers="$!"
game_stderr="$work/game.err" start_game "$binary" --trace - >"$work/interrupted"
focus_game
xdotool key alt+Return
wait_for covers_screen || fail "SIGINT: no full screen after Alt+Enter"
sleep 0.5
kill -INT "$pid" 2>/dev/null
ends_with "SIGINT" 0
wait $readers
readers=""
whole_trace "$work/interrupted.jsonl" || fail "SIGINT: the trace is not whole ($(tail -n1 "$work/interrupted.jsonl"))"
echo "SIGINT: status 0, $(tail -n1 "$work/interrupted.jsonl")"

rm -rf "$work"
echo "PASS"
