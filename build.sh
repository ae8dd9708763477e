#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what is missing, configures,
# builds, and then plays, tests, benchmarks or packages.
#   ./build.sh play    build and start the game
#   ./build.sh test    build and run every test
#   ./build.sh bench   build and run the benchmarks
#   ./build.sh package build the Debian package out/release/skirmish_<version>_<arch>.deb
#   ./build.sh web     build the page build-web/site/ and build-web/skirmish-sim.js for node
#   ./build.sh windows cross-build out/windows/skirmish-<version>-windows-x64.zip (mingw-w64)
#   ./build.sh serve   serve the page on http://127.0.0.1:8000/
#   ./build.sh docs    write the engine's API reference out/docs/html/ (fails on a warning)
# Each native build is one of CMakePresets.json's, in out/<preset>/, the same tree a
# contributor's `cmake --preset <preset>` makes: default (play, test), fuzz or sanitizers
# (test), release (bench, package).
set -euo pipefail
cd "$(dirname "$0")"
source tools/build_helpers.sh  # forget_other_generator, malloc_on_huge_pages

jobs=$(nproc 2>/dev/null || echo 2)

install_packages() {  # package lists (default tools/debian-packages.txt)
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done < <(cat "${@:-tools/debian-packages.txt}")
    # The browser test's npm: the one that came with node, else Debian's.
    if [[ " $* " == *" tools/web/debian-packages.txt "* ]] && ! command -v npm >/dev/null 2>&1; then
        missing+=(npm)
    fi
    if ((${#missing[@]})); then
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# True when clang can link a libFuzzer target (clang and its runtime are installed).
fuzzer_available() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local probe
    probe=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
    local status=$?
    rm -rf "$probe"
    return $status
}

# Every sanitizer report is fatal, and leaks are looked for at every exit.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Runs a command in the background at a lower priority (niceness 1-19), its output in
# out/NAME.log; out/NAME.pid names it while it runs and out/NAME.status holds its exit
# status once it has ended (tests/background_job_suite.sh waits for that).
in_background() {  # name niceness command...
    local name=$1 niceness=$2
    shift 2
    rm -f "out/$name.status"
    (
        renice -n "$niceness" -p $BASHPID >/dev/null
        echo $BASHPID >"out/$name.pid"
        status=0
        "$@" >"out/$name.log" 2>&1 || status=$?
        echo $status >"out/$name.status"
        rm -f "out/$name.pid"
    ) &
}

# Ends a process and everything it started (a background job's builds, tests, fuzzers),
# the children first, so that none is left behind.
end_tree() {  # pid
    local child
    for child in $(pgrep -P "$1"); do end_tree "$child"; done
    kill "$1" 2>/dev/null || true
}

build_preset() {  # preset
    (
        malloc_on_huge_pages
        forget_other_generator "out/$1"
        cmake --preset "$1" >/dev/null
        cmake --build --preset "$1" -j "$jobs"
    )
}

case "${1:-}" in
play)
    install_packages
    build_preset default
    exec ./out/default/bin/skirmish
    ;;
test)
    install_packages tools/debian-packages.txt tools/web/debian-packages.txt tools/windows/debian-packages.txt
    mkdir -p out
    # The tests too: the simulators' largest screens are made in a tenth of the time.
    malloc_on_huge_pages
    started=$SECONDS
    step() { echo "== $1 (at $((SECONDS - started)) s)"; }
    # 1. The browser and the Windows builds need nothing of the native ones but the path
    #    the native simulator will have: they start now, below the native steps (niceness
    #    10), and take the processor time those leave over. The plain suite's
    #    browser.suite and windows.suite wait for them and run their tests. Whatever step
    #    fails, the background jobs and all they started end with the command.
    trap 'for job in $(jobs -p); do end_tree "$job"; done' EXIT
    step "1. the browser and the Windows builds, in the background"
    in_background web-build 10 env JOBS="$jobs" NATIVE_SIM=out/default/bin/skirmish-sim tools/web/build-web.sh --tests
    in_background windows-build 10 env JOBS="$jobs" tools/windows/build-windows.sh
    # 2. Everything under the address, undefined-behaviour and leak sanitizers, the
    #    real-window tests included. Where clang can link libFuzzer this is out/fuzz/, whose
    #    fuzz targets are tests of the suite too (label fuzz): they run in the background at
    #    the lowest priority (each a fixed number of inputs, however long the wait), all
    #    four at once, so that none is left alone on a core at the end, and the plain
    #    suite's fuzz.suite waits for them. Else the gcc build out/sanitizers/.
    if fuzzer_available; then checked=fuzz; else checked=sanitizers; echo "clang with libFuzzer not found: no fuzz runs"; fi
    step "2. the sanitizer build, out/$checked/, and its suite"
    build_preset "$checked"
    [[ $checked == fuzz ]] && in_background fuzz-runs 19 ctest --preset fuzz -L fuzz -j 4
    ctest --preset "$checked" -LE fuzz -j "$jobs"
    # 3. The plain build and its suite: the real-window tests with their frame rates, the
    #    package, and last the background jobs: the browser's and the Windows build's
    #    tests, and the fuzz runs' result.
    step "3. the plain build, out/default/, and its suite"
    build_preset default
    ctest --preset default -j "$jobs"
    step "done"
    ;;
bench)
    install_packages
    # Release in a build tree of its own, so that the test build is left as it is.
    build_preset release
    ./out/release/bench/skirmish_bench "${@:2}"
    # Without arguments also the whole process's start-up and the CPU taken while playing.
    if (($# <= 1)); then
        hyperfine -N --warmup 5 --runs 50 './out/release/bin/skirmish-sim --version' \
            './out/release/bin/skirmish-sim --turns 1'
        tests/xvfb/run-in-xvfb.sh tools/perf/cpu_while_playing.sh out/release/bin/skirmish
    fi
    ;;
package)
    install_packages
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target skirmish skirmish-sim skirmish_icons
    (cd out/release && cpack -G DEB)
    ;;
web)
    install_packages tools/debian-packages.txt tools/web/debian-packages.txt
    JOBS=$jobs tools/web/build-web.sh
    ;;
windows)
    install_packages tools/debian-packages.txt tools/windows/debian-packages.txt
    JOBS=$jobs tools/windows/build-windows.sh
    ;;
docs)
    install_packages
    tools/api_reference.sh out/docs
    ;;
serve)
    [[ -f build-web/site/index.html ]] || { echo "no page yet: ./build.sh web builds it" >&2; exit 1; }
    exec node tests/web/page_server.js build-web/site "${2:-8000}"
    ;;
*)
    echo "usage: $0 play|test|bench|package|web|windows|serve|docs" >&2
    exit 2
    ;;
esac
