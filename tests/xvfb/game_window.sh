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

# Waits up to 30 s (longer under the sanitizers' slowdown than ever needed otherwise) for
# the command "$@" to succeed; every wait of these tests is for a condition, never a time.
wait_for() {
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Starts the game ($1, with the options that follow) in the background, its standard
# error going to the file $game_stderr if set, and waits up to 30 s for its window "Form1".
start_game() {
    # Without a file the game's errors go where the test's go: reopening /dev/stderr for
    # them would empty a log file that the test's output is written to.
    if [[ -n "${game_stderr:-}" ]]; then
        "$@" 2>"$game_stderr" &
    else
        "$@" &
    fi
    pid=$!
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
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

game_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Presses Escape on the game's window and expects it to end within 30 s; its exit
# status is left in exit_status.
quit_with_escape() {
    focus_game
    xdotool key Escape
    wait_for game_ended || fail "the game is still running 30 s after Escape"
    exit_status=0
    wait "$pid" || exit_status=$?
    pid=""
}
