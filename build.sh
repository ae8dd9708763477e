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
# Each native build is one of CMakePresets.json's, in out/<preset>/, the same tree a
# contributor's `cmake --preset <preset>` makes: default (play, test), fuzz or sanitizers
# (test), release (bench, package).
set -euo pipefail
cd "$(dirname "$0")"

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

# The second build, out/fuzz/: address, undefined-behaviour and leak sanitizers over
# everything, with asserts on (Debug at -O1). Where clang can link libFuzzer it is a
# clang build that also carries the fuzzers' instrumentation, so the fuzz targets come
# from the same build instead of a third one; without it, the gcc build out/sanitizers/.
sanitizer_preset() {  # with-fuzzers: 1 or 0
    if [[ $1 == 1 ]]; then echo fuzz; else echo sanitizers; fi
}

# A bounded run of each libFuzzer target on a scratch copy of its seed corpus, one
# target after another (one core); anything it finds is kept under out/fuzz/fuzz-findings/
# and fails the run.
fuzz_briefly() {  # seconds per target
    mkdir -p out/fuzz/fuzz-findings
    local name scratch log fuzzer
    for name in dib form script collision; do
        scratch=$(mktemp -d)
        log=out/fuzz/fuzz-findings/$name.log
        cp tests/fuzz/corpus/$name/* "$scratch"/
        local dict=()
        [[ -f tests/fuzz/$name.dict ]] && dict=(-dict="tests/fuzz/$name.dict")
        ./out/fuzz/tests/fuzz/${name}_fuzzer -max_total_time="$1" -print_final_stats=1 "${dict[@]}" \
            -artifact_prefix=out/fuzz/fuzz-findings/$name- "$scratch" >"$log" 2>&1 &
        fuzzer=$!
        # Stopped early (another step failed): the fuzzer and its scratch corpus go too.
        trap 'kill "$fuzzer" 2>/dev/null; wait "$fuzzer" 2>/dev/null; rm -rf "$scratch"; exit 1' TERM
        if ! wait "$fuzzer"; then
            tail -n 60 "$log"
            echo "fuzz target $name failed; the input is kept in out/fuzz/fuzz-findings/" >&2
            rm -rf "$scratch"
            return 1
        fi
        echo "fuzz $name: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
        rm -rf "$scratch"
    done
}

build_preset() {  # preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

case "${1:-}" in
play)
    install_packages
    build_preset default
    exec ./out/default/bin/skirmish
    ;;
test)
    install_packages tools/debian-packages.txt tools/web/debian-packages.txt tools/windows/debian-packages.txt
    started=$SECONDS
    stage() { echo "== $1 (at $((SECONDS - started)) s)"; }
    mkdir -p out
    # The browser build needs nothing of the native builds (only the path the native
    # simulator will have, for its test), so it starts at once, at a low priority, and
    # takes the processor time the steps below leave over. Its output is shown when it ends.
    stage "the browser build, build-web/, in the background"
    (renice -n 19 -p $BASHPID >/dev/null &&
        JOBS=$jobs NATIVE_SIM=out/default/bin/skirmish-sim tools/web/build-web.sh --tests) \
        >out/web-build.log 2>&1 &
    browser=$!
    # The Windows build (mingw-w64) needs nothing of the native builds either: the same.
    stage "the Windows build, out/windows/, in the background"
    (renice -n 19 -p $BASHPID >/dev/null && JOBS=$jobs tools/windows/build-windows.sh) >out/windows-build.log 2>&1 &
    windows=$!
    # Whatever step fails, the steps still running in the background end with the command.
    trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
    if fuzzer_available; then fuzzers=1; else fuzzers=0; echo "clang with libFuzzer not found: fuzz run skipped"; fi
    checked=$(sanitizer_preset "$fuzzers")
    stage "the sanitizer build, out/$checked/"
    build_preset "$checked"
    # A fuzz target is one process on one core. The fuzz runs (45 s each, one after
    # another) take one core while the sanitized suite runs one test at a time on the other.
    suite_jobs=$jobs
    if ((fuzzers)); then
        stage "the fuzz runs, beside the next steps"
        fuzz_briefly 45 >out/fuzz/fuzz-findings.log 2>&1 &
        fuzzing=$!
        suite_jobs=$((jobs > 1 ? jobs - 1 : 1))
    fi
    # The sanitizer run includes the real-window (Xvfb) tests, with the leaks of system
    # libraries suppressed by tests/lsan.supp; they wait for what they look for, not for
    # fixed times, so the sanitizers' slowdown only makes them take longer.
    stage "the sanitized suite"
    ctest --preset "$checked" -j "$suite_jobs"
    stage "the plain build, out/default/"
    build_preset default
    # The plain suite, whose real-window tests mostly wait, beside the end of the browser
    # build and the browser's tests (the simulator against the native one, the page in
    # Chromium).
    stage "the plain suite, beside the browser build's end and tests"
    ctest --preset default -j "$jobs" >out/default-suite.log 2>&1 &
    plain=$!
    wait "$browser" && web=0 || web=$?
    cat out/web-build.log
    if ((web == 0)); then
        stage "the browser's tests"
        (cd build-web && ctest --output-on-failure -j "$jobs") && web=0 || web=$?
    fi
    # The Windows tests under Wine (the zip, the simulator against the native one, the
    # game on a virtual X server), also beside the plain suite.
    wait "$windows" && win=0 || win=$?
    cat out/windows-build.log
    if ((win == 0)); then
        stage "the Windows tests under Wine"
        ctest --preset windows -j "$jobs" && win=0 || win=$?
    fi
    if ((fuzzers)); then
        wait "$fuzzing" && fuzzed=0 || fuzzed=$?
        cat out/fuzz/fuzz-findings.log
    fi
    # The plain suite's summary closes the output.
    wait "$plain" && plainrc=0 || plainrc=$?
    cat out/default-suite.log
    ((web == 0 && win == 0 && plainrc == 0 && ${fuzzed:-0} == 0)) || exit 1
    stage "done"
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
serve)
    [[ -f build-web/site/index.html ]] || { echo "no page yet: ./build.sh web builds it" >&2; exit 1; }
    exec node tests/web/page_server.js build-web/site "${2:-8000}"
    ;;
*)
    echo "usage: $0 play|test|bench|package|web|windows|serve" >&2
    exit 2
    ;;
esac
