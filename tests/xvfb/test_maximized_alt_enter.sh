#!/usr/bin/env bash
# A maximized window that goes to full screen (Alt+Enter) and back (Alt+Enter) comes back
# maximized, and the game plays on at the maximized size: the recording made meanwhile
# plays again in skirmish-sim with a trace equal to the window's, byte for byte. With
# SKIRMISH_REPLAY_OUT naming a folder, the recording and both traces are copied there.
#   test_maximized_alt_enter.sh <skirmish-binary>   (run by run-in-xvfb.sh; SKIRMISH_SIM
#   names the simulator)
set -uo pipefail
binary=$1
sim=${SKIRMISH_SIM:?SKIRMISH_SIM names skirmish-sim}

for tool in wmctrl xprop; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

source "$(dirname "$0")/game_window.sh"
work=$(mktemp -d)
on_fail='xdotool keyup Left 2>/dev/null; [[ -n "${SKIRMISH_REPLAY_OUT:-}" ]] && cp "$work"/* "$SKIRMISH_REPLAY_OUT"; rm -rf "$work"'

# SDL may make the window anew for another renderer: it is looked up by its name each time.
find_window() {
    local found
    found=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)
    [[ -n "$found" ]] && window=$found
}
client_size() { xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}'; }
is_maximized() {
    local state
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
# Frames the window has traced so far (the trace is written behind the game: it may lag).
traced() { grep -c '"frame"' "$work/window.jsonl" 2>/dev/null || echo 0; }
# Waits until at least 30 more frames have been traced than $1.
frames_after() { (($(traced) >= $1 + 30)); }

start_game "$binary" --record "$work/game.txt" --trace "$work/window.jsonl"
focus_game
normal=$(client_size)

# The ship goes to the left edge first: in full screen (640 wide) the enemies beyond its
# right edge turn and drop at every frame, and the ship is out of their way there.
ship_at_left() { [[ $(tail -n1 "$work/window.jsonl") == *'"player":{"x":0,'* ]]; }
xdotool keydown Left
wait_for ship_at_left || fail "the ship did not reach the left edge"
xdotool keyup Left

wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || fail "wmctrl could not maximize the window"
maximized_now() { find_window && is_maximized && [[ "$(client_size)" != "$normal" ]]; }
wait_for maximized_now || fail "the window is not maximized: $(client_size), $(xprop -id "$window" _NET_WM_STATE)"
maximized=$(client_size)
echo "window: $normal, maximized: $maximized"
mark=$(traced)
wait_for frames_after "$mark" || fail "no frames at the maximized size"

screen=$(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
covers_screen() { find_window && [[ "$(client_size)" == "$screen" ]]; }
focus_game
xdotool key alt+Return
wait_for covers_screen || fail "full screen covers $(client_size), the screen is $screen"
mark=$(traced)
wait_for frames_after "$mark" || fail "no frames in full screen"

back_maximized() { find_window && is_maximized && [[ "$(client_size)" == "$maximized" ]]; }
focus_game
xdotool key alt+Return
wait_for back_maximized ||
    fail "back in a window: $(client_size), $(xprop -id "$window" _NET_WM_STATE); maximized it was $maximized"
echo "window again: $(client_size), maximized"
mark=$(traced)
wait_for frames_after "$mark" || fail "no frames after the return from full screen"

kill -0 "$pid" 2>/dev/null || fail "the game ended while playing"
quit_with_escape
[[ $exit_status == 0 ]] || fail "exit status $exit_status"

grep -q "size ${maximized/ / }\$" "$work/game.txt" || fail "the recording has no size $maximized"
grep -q '"end":"escape"' "$work/window.jsonl" || fail "the window's trace does not end with Escape"
"$sim" --input "$work/game.txt" --trace "$work/replay.jsonl" || fail "skirmish-sim failed on the recording"
if ! cmp "$work/window.jsonl" "$work/replay.jsonl"; then
    grep -v '^#' "$work/game.txt" | head -n 30 >&2
    diff <(cut -c1-160 "$work/window.jsonl") <(cut -c1-160 "$work/replay.jsonl") | head -n 10 >&2
    fail "the replay's trace differs from the window's"
fi
echo "recording: $(grep -vc '^#' "$work/game.txt") events, $(traced) frames traced"

[[ -n "${SKIRMISH_REPLAY_OUT:-}" ]] && cp "$work/game.txt" "$work/window.jsonl" "$work/replay.jsonl" "$SKIRMISH_REPLAY_OUT"
rm -rf "$work"
echo "PASS"
