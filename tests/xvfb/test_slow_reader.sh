#!/usr/bin/env bash
# The game's outputs never hold up its frames: a trace into a FIFO that nobody has opened
# yet, and a trace on standard output into a pipe whose reader takes nothing for a few
# seconds, then everything. The window must appear, the game must run its frames and
# answer Escape while nobody reads, and the reader must get the whole trace, on whole
# lines, once it reads. A reader that never reads at all gets what fits, and the game
# ends a few seconds after Escape with status 1 and a message; so does one that goes away.
#   test_slow_reader.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/game_window.sh"
work=$(mktemp -d)
reader=""
on_fail='xdotool keyup Right 2>/dev/null; [[ -n "$reader" ]] && kill "$reader" 2>/dev/null; rm -rf "$work"'
mkfifo "$work/fifo" "$work/pipe" "$work/never" "$work/gone"

# Frames of the trace file $1 before its end line.
frames_in() { grep -c '"drawn"' "$1"; }
# Every line of $1 is a whole JSON object, and the last one is the end line after Escape.
whole_trace() {
    [[ -s "$1" && $(tail -c1 "$1" | od -An -c | tr -d ' ') == '\n' ]] || return 1
    grep -vq '^{.*}$' "$1" && return 1
    grep -q '"end":"escape"' < <(tail -n1 "$1")
}

# 1. A FIFO nobody opens while the game plays: the window appears and the game runs.
start_game "$binary" --trace "$work/fifo"
focus_game
xdotool keydown Right
sleep 1
xdotool keyup Right
cat "$work/fifo" >"$work/fifo.jsonl" &
reader=$!
quit_with_escape
wait "$reader"
reader=""
[[ $exit_status == 0 ]] || fail "FIFO: exit status $exit_status"
whole_trace "$work/fifo.jsonl" || fail "FIFO: the trace read from the FIFO is not whole"
echo "FIFO: $(frames_in "$work/fifo.jsonl") frames read after the game had played 1 s unread"

# 2. Standard output into a pipe whose reader sleeps 4 s before reading: Escape is
# pressed while it still sleeps, after about 2 s of play, far more trace than a pipe holds.
(sleep 4 && cat) <"$work/pipe" >"$work/pipe.jsonl" &
reader=$!
start_game "$binary" --trace - >"$work/pipe"
focus_game
xdotool keydown Right
sleep 2
xdotool keyup Right
quit_with_escape
wait "$reader"
reader=""
[[ $exit_status == 0 ]] || fail "slow reader: exit status $exit_status"
whole_trace "$work/pipe.jsonl" || fail "slow reader: the trace is not whole"
frames=$(frames_in "$work/pipe.jsonl")
bytes=$(stat -c %s "$work/pipe.jsonl")
echo "slow reader: $frames frames ($bytes bytes) played while the reader slept"
# A pipe holds 64 KiB, some 20 frames: a game held up by its output would have stopped there.
((bytes > 4 * 65536)) || fail "slow reader: only $bytes bytes of trace before Escape: the game waited for the pipe"

# 3. A reader that never reads: the game ends all the same, with status 1 and a message.
sleep 60 <"$work/never" &
reader=$!
game_stderr="$work/never.err" start_game "$binary" --trace - >"$work/never"
sleep 1
quit_with_escape
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
reader=""
[[ $exit_status == 1 ]] || fail "reader that never reads: exit status $exit_status"
grep -q "cannot write the trace 'standard output': not read to its end" "$work/never.err" ||
    fail "reader that never reads: no message ($(cat "$work/never.err"))"

# 4. A reader that goes away (`skirmish --trace - | head -c 100`): a failed write like any
# other, told once; the game goes on to Escape and ends with status 1.
head -c 100 <"$work/gone" >/dev/null &
reader=$!
game_stderr="$work/gone.err" start_game "$binary" --trace - >"$work/gone"
wait "$reader"
reader=""
sleep 1
kill -0 "$pid" 2>/dev/null || fail "reader gone: the game ended with it"
quit_with_escape
[[ $exit_status == 1 ]] || fail "reader gone: exit status $exit_status"
grep -q "cannot write the trace 'standard output': Broken pipe; it stops here, the game goes on" "$work/gone.err" ||
    fail "reader gone: no message ($(cat "$work/gone.err"))"

rm -rf "$work"
echo "PASS"
