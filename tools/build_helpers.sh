# Sourced by build.sh and by the build scripts of SDL and the game for other systems
# (tools/web/, tools/windows/).

# Runs a step with its output in LOG, shown only when the step fails.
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

# Every build tree is Ninja's (it starts far fewer processes than make); a tree that
# another generator made is configured anew.
#   forget_other_generator BUILD_TREE
forget_other_generator() {
    grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$1/CMakeCache.txt" || rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
}
