#!/usr/bin/env bash
# Alt+Enter switches the game to full screen and a second Alt+Enter brings back the
# window at its place, with its size and border; Escape then ends it with status 0.
#   test_alt_enter_twice.sh <skirmish-binary>   (run by run-in-xvfb.sh)
set -uo pipefail
binary=$1

fail() {
    echo "FAIL: $*" >&2
    kill "$pid" 2>/dev/null
    exit 1
}

# Client size and the frame's position, as "W H X Y".
geometry() {
    local info frame
    info=$(xwininfo -id "$window")
    frame=$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}')
    echo "$(awk '/^ *Width:/ {print $2}' <<<"$info") $(awk '/^ *Height:/ {print $2}' <<<"$info")" \
         "$(xwininfo -id "$frame" | awk '/Absolute upper-left (X|Y):/ {printf "%s ", $4}')"
}

"$binary" &
pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[[ -n "$window" ]] || fail "no visible window titled Form1"
xdotool windowactivate --sync "$window"
before=$(geometry)
echo "window: $before"

xdotool key alt+Return
sleep 1
screen=$(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
full=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
echo "full screen: $full (screen $screen)"
[[ "$full" == "$screen" ]] || fail "full screen covers $full, the screen is $screen"
kill -0 "$pid" 2>/dev/null || fail "the game ended in full screen"

xdotool key alt+Return
sleep 1
after=$(geometry)
echo "window again: $after"
[[ "$after" == "$before" ]] || fail "back in a window: $after, before: $before"

xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game is still running 10 s after Escape"
wait "$pid"
status=$?
[[ $status == 0 ]] || fail "exit status $status"
echo "PASS"
