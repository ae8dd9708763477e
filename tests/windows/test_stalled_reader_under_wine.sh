#!/usr/bin/env bash
# skirmish.exe under Wine ends after its window is closed even when the reader of its
# trace takes nothing: as the desktop build, 5 s after Escape (within 30 s here), with
# status 1 and "not read to its end". Two readers: one on the other end of standard
# output that never reads, and one of a FIFO named by a Z: path that never reads and is
# killed after Escape, while the game waits for it: the write that waits for room ends
# with "Broken pipe" where the system tells the writer, else the wait runs out as above.
#   test_stalled_reader_under_wine.sh <launcher of skirmish.exe>   (run by run-in-xvfb.sh
#   and with-wine-prefix.sh)
set -uo pipefail
binary=$1

source "$(dirname "$0")/../xvfb/game_window.sh"
work=$(mktemp -d)
reader=""
on_fail='[[ -n "$reader" ]] && kill "$reader" 2>/dev/null; rm -rf "$work"'
mkfifo "$work/never" "$work/killed"

# Plays a second, presses Escape, and checks that the game ends with status 1 and the
# message about the trace $1 with the reason $3 (its standard error in $work/$2.err).
ends_unread() {  # output-name case reason
    local case=$2
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$case: the game ended before Escape ($(cat "$work/$case.err"))"
    focus_game
    xdotool key Escape
    [[ -n ${kill_reader_after_escape:-} ]] && { sleep 1; kill "$reader" 2>/dev/null; }
    wait_for game_ended || fail "$case: the game is still running 30 s after Escape"
    exit_status=0
    wait "$pid" || exit_status=$?
    pid=""
    [[ $exit_status == 1 ]] || fail "$case: exit status $exit_status ($(cat "$work/$case.err"))"
    grep -qE "cannot write the trace '$1': ($3)\$" "$work/$case.err" ||
        fail "$case: no message ($(cat "$work/$case.err"))"
    echo "$case: ended with status 1 and the message"
}

# 1. Standard output into a pipe whose reader never reads.
sleep 300 <"$work/never" &
reader=$!
game_stderr="$work/never.err" start_game "$binary" --trace - >"$work/never"
ends_unread "standard output" never "not read to its end"
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
reader=""

# 2. A FIFO by its Z: path, whose reader never reads and is killed once Escape is pressed.
sleep 300 <"$work/killed" &
reader=$!
fifo="Z:$(sed 's|/|\\|g' <<<"$work/killed")"
fifo_in_message=${fifo//\\/\\\\}  # a pattern for grep -E
game_stderr="$work/killed.err" start_game "$binary" --trace "$fifo"
kill_reader_after_escape=1 ends_unread "$fifo_in_message" killed "not read to its end|Broken pipe"
wait "$reader" 2>/dev/null
reader=""

rm -rf "$work"
echo "PASS"
