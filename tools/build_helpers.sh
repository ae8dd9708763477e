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

# glibc's malloc asks for transparent huge pages from here on (the kernel gives them where
# asked, in its "madvise" mode). On the small virtual machines this project is built and
# tested on, page faults are dear: clang takes a quarter less processor time, emcc's
# tools an eighth less, and a program that fills a gigabyte does it in a tenth of the
# time. Nothing else changes; glibc before 2.35 ignores the setting.
#   malloc_on_huge_pages
malloc_on_huge_pages() {
    [[ ${GLIBC_TUNABLES:-} == *glibc.malloc.hugetlb=* ]] ||
        export GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1
}
