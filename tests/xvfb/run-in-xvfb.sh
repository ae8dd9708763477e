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
# Ends the window manager and the server, whichever of them runs.
stop_x() {
    [[ -n "$wm_pid" ]] && { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
    [[ -n "$xvfb_pid" ]] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    wm_pid=""
    xvfb_pid=""
}
cleanup() {
    stop_x
    rm -rf "$workdir"
}
trap cleanup EXIT

# Waits up to 30 s, as the tests' own waits do (a loaded machine can take seconds), for
# "$@" to succeed while the process $1 lives.
wait_while_alive() {  # pid command...
    local pid=$1 deadline=$((SECONDS + 30))
    shift
    until "$@"; do
        kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
display_written() { [[ -s "$workdir/display" ]]; }
# The window manager is up once it has claimed the screen.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# Starts the virtual X server and its window manager. Xvfb picks a free display number
# itself and writes it to the given descriptor.
start_x() {
    rm -f "$workdir/display" "$workdir/openbox.log"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
    xvfb_pid=$!
    wait_while_alive "$xvfb_pid" display_written || { echo "Xvfb did not start" >"$workdir/why"; return 1; }
    export DISPLAY=":$(head -n1 "$workdir/display")"
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb does not answer on $DISPLAY" >"$workdir/why"; return 1; }
    openbox >"$workdir/openbox.log" 2>&1 &
    wm_pid=$!
    if ! wait_while_alive "$wm_pid" wm_up; then
        local status=0
        kill -0 "$wm_pid" 2>/dev/null || { wait "$wm_pid" 2>/dev/null || status=$?; }
        echo "the window manager did not start (openbox ended with status $status)" >"$workdir/why"
        return 1
    fi
}

# The server and the window manager are the test's setting, not what it tests: a start
# that fails (seen now and then on a loaded machine, and once as three quick ends of
# openbox in a row) is tried again after a pause that grows, four times at most.
for attempt in 1 2 3 4 5; do
    start_x && break
    echo "run-in-xvfb: $(cat "$workdir/why") (attempt $attempt)" >&2
    cat "$workdir/xvfb.log" "$workdir/openbox.log" 2>/dev/null >&2
    stop_x
    ((attempt < 5)) || exit 1
    sleep "$attempt"
done

export SDL_VIDEODRIVER=x11
bash "$script" "${@:2}"
