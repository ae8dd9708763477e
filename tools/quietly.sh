# Sourced by the build scripts of SDL and the game for other systems (tools/web/,
# tools/windows/): runs a step with its output in LOG, shown only when the step fails.
#   quietly LOG COMMAND...
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "failed: $* (whole output in $log)" >&2
        return 1
    fi
}
