# Shared steps of the real-window tests, sourced by each test_*.sh: start the game,
# find its window, and end it with Escape. A test may set `on_fail` to a command that
# tidies up its own things before `fail` stops the game.
on_fail=":"
pid=""
window=""

fail() {
    echo "FAIL: $*" >&2
    eval "$on_fail"
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
    exit 1
}

# Starts the game ($1, with the options that follow) in the background and waits up to
# 10 s for its window "Form1".
start_game() {
    "$@" &
    pid=$!
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)
        [[ -n "$window" ]] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before its window appeared"
        sleep 0.1
    done
    fail "no visible window titled Form1"
}

focus_game() {
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

# Presses Escape on the game's window and expects it to end within 10 s; its exit
# status is left in exit_status.
quit_with_escape() {
    focus_game
    xdotool key Escape
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the game is still running 10 s after Escape"
    exit_status=0
    wait "$pid" || exit_status=$?
    pid=""
}
