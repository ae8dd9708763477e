#!/usr/bin/env bash
# Runs one test script against the real game on a virtual X server of its own, with a
# small window manager, and cleans both up afterwards.
#   run-in-xvfb.sh <test-script> <skirmish-binary> [more arguments for the script]
# The screen is 1280x1024 at 24 bits unless the script names another in a line
# "# xvfb-screen: WxHxD" or SKIRMISH_XVFB_SCREEN sets one (for scripts run by hand).
set -euo pipefail
script=$1
screen=$(sed -n 's/^# xvfb-screen: *//p' "$script" | head -n1)
screen=${screen:-${SKIRMISH_XVFB_SCREEN:-1280x1024x24}}

for tool in Xvfb openbox xdotool xwininfo xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "run-in-xvfb: $tool is not installed" >&2; exit 1; }
done

workdir=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 30))
until [[ -s "$workdir/display" ]] || ((SECONDS >= deadline)); do
    sleep 0.1
done
[[ -s "$workdir/display" ]] || { echo "run-in-xvfb: Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"
xdpyinfo >/dev/null

openbox >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is up once it has claimed the screen. Both waits last up to 30 s, as
# the tests' own do: a loaded machine can take seconds to start either.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
deadline=$((SECONDS + 30))
until wm_up || ((SECONDS >= deadline)); do
    sleep 0.1
done
wm_up || { echo "run-in-xvfb: the window manager did not start" >&2; cat "$workdir/openbox.log" >&2; exit 1; }

export SDL_VIDEODRIVER=x11
bash "$script" "${@:2}"
