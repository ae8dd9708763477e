#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what is missing, configures,
# builds, and then plays, tests, benchmarks or packages.
#   ./build.sh play    build and start the game
#   ./build.sh test    build and run every test
#   ./build.sh bench   build and run the benchmarks
#   ./build.sh package build the Debian packages out/release/skirmish_<version>_<arch>.deb
#                      (the game) and out/release/libskirmish-dev_<version>_<arch>.deb (the engine)
#   ./build.sh web     build the page build-web/site/ and build-web/skirmish-sim.js for node
#   ./build.sh windows cross-build out/windows/skirmish-<version>-windows-x64.zip (mingw-w64)
#                      and its installer skirmish-<version>-windows-x64-setup.exe (NSIS)
#   ./build.sh serve   serve the page on http://127.0.0.1:8000/
#   ./build.sh docs    write the engine's API reference out/docs/html/ (fails on a warning)
#   ./build.sh tsan    build out/tsan/ with ThreadSanitizer and run the game's threads under it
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

# Runs a command in the background at a given niceness (0-19), its output in
# out/NAME.log, whose last line says how long it took; `wait $!` gives its exit status.
in_background() {  # name niceness command...
    local name=$1 niceness=$2
    shift 2
    (
        renice -n "$niceness" -p $BASHPID >/dev/null
        begun=$SECONDS
        status=0
        "$@" >"out/$name.log" 2>&1 || status=$?
        echo "== took $((SECONDS - begun)) s" >>"out/$name.log"
        exit $status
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
        cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
    )
}

# The test command's summary: one row per suite, in the order the suites ran.
summary_rows=()
any_failed=0
# Adds a suite's row from its JUnit file (ctest --output-junit) and ctest's exit status.
suite_row() {  # suite tree build-time junit-file status
    local suite=$1 tree=$2 built=$3 junit=$4 status=$5 passed=- failed=- skipped=- took=- result=passed
    if [[ -f $junit ]]; then
        # A test that was not run is skipped when it asked to be (a skip code or output)
        # or is disabled, and failed when what it needed failed (a fixture, say).
        read -r passed failed skipped < <(awk '
            /<testcase / { status = $0; sub(/.* status="/, "", status); sub(/".*/, "", status)
                           if (status == "run") p++; else if (status == "disabled") s++
                           else if (status != "notrun") f++; next }
            status == "notrun" && /<skipped / { if (/message="SKIP_/) s++; else f++; status = "" }
            END { print p + 0, f + 0, s + 0 }' "$junit")
        took="$(grep -o 'time="[0-9]*"' "$junit" | head -n 1 | tr -dc 0-9) s"
    fi
    ((status == 0)) || { result=FAILED; any_failed=1; }
    summary_rows+=("$suite|$tree|$built|$took|$passed|$failed|$skipped|$result")
}
# Adds the row of a suite that could not run.
suite_not_run() {  # suite tree build-time why
    [[ $4 == "not run"* ]] || any_failed=1
    summary_rows+=("$1|$2|$3|-|-|-|-|$4")
}
print_summary() {
    local row
    echo "== summary: $((SECONDS - started)) s in all"
    printf '%-10s %-16s %8s %8s %7s %7s %8s  %s\n' suite tree "built in" tests passed failed skipped result
    for row in "${summary_rows[@]}"; do
        IFS='|' read -r -a cell <<<"$row"
        printf '%-10s %-16s %8s %8s %7s %7s %8s  %s\n' "${cell[@]}"
    done
}

case "${1:-}" in
play)
    install_packages
    build_preset default
    exec ./out/default/bin/skirmish
    ;;
test)
    install_packages tools/debian-packages.txt tools/web/debian-packages.txt tools/windows/debian-packages.txt
    results=$PWD/out/test-results
    mkdir -p "$results"
    rm -f "$results"/*.xml
    # The tests too: the simulators' largest screens are made in a tenth of the time.
    malloc_on_huge_pages
    started=$SECONDS
    step() { echo "== $1 (at $((SECONDS - started)) s)"; }
    # Runs a build, its time in $built.
    built=0
    timed_build() { local begun=$SECONDS status=0; "$@" || status=$?; built="$((SECONDS - begun)) s"; return $status; }
    # Waits for a background build, its time in $built; shows its output when it failed.
    wait_for_build() {  # name pid
        local status=0
        wait "$2" || status=$?
        built="$(sed -n 's/^== took \([0-9]*\) s$/\1/p' "out/$1.log" | tail -n 1) s"
        if ((status != 0)); then
            tail -n 40 "out/$1.log"
            echo "failed with status $status (whole output in out/$1.log)" >&2
        fi
        return $status
    }
    # Runs a suite with ctest and adds its row to the summary.
    suite() {  # suite tree ctest-arguments...
        local suite=$1 tree=$2 status=0
        shift 2
        ctest "$@" --output-junit "$results/$suite.xml" || status=$?
        suite_row "$suite" "$tree" "$built" "$results/$suite.xml" $status
    }
    # The same in the background, its output in out/SUITE-tests.log; end_suite waits for
    # it, shows its output and adds its row.
    declare -A suite_pid suite_tree suite_built
    start_suite() {  # suite tree build-time niceness ctest-arguments...
        local suite=$1 tree=$2 niceness=$4
        suite_built[$suite]=$3
        shift 4
        in_background "$suite-tests" "$niceness" ctest "$@" --output-junit "$results/$suite.xml"
        suite_pid[$suite]=$! suite_tree[$suite]=$tree
    }
    end_suite() {  # suite
        local status=0
        wait "${suite_pid[$1]}" || status=$?
        cat "out/$1-tests.log"
        suite_row "$1" "${suite_tree[$1]}" "${suite_built[$1]}" "$results/$1.xml" $status
    }
    # Whatever step fails or is interrupted, the background jobs and all they started end
    # with the command.
    trap 'for job in $(jobs -p); do end_tree "$job"; done' EXIT

    # 1. The browser and the Windows builds need nothing of the native ones but the path
    #    the native simulator will have: they start now, below the native steps (niceness
    #    10), and take the processor time those leave over.
    step "1. the browser and the Windows builds start in the background"
    in_background web-build 10 env JOBS="$jobs" NATIVE_SIM=out/default/bin/skirmish-sim tools/web/build-web.sh --tests
    web_build=$!
    in_background windows-build 10 env JOBS="$jobs" tools/windows/build-windows.sh
    windows_build=$!
    # 2. The sanitizer build: out/fuzz/ (clang, with the fuzz targets) where clang can
    #    link libFuzzer, else gcc's out/sanitizers/ without them.
    if fuzzer_available; then checked=fuzz; else checked=sanitizers; echo "clang with libFuzzer not found: no fuzz runs"; fi
    step "2. the sanitizer build, out/$checked/"
    if timed_build build_preset "$checked"; then
        # 3. The fuzz runs: each target a fixed number of inputs, however long the wait,
        #    in the background at the lowest priority, four at once, so that none is
        #    left alone on a core at the end: they take whatever the other steps leave.
        if [[ $checked == fuzz ]]; then
            step "3. the fuzz runs start in the background"
            start_suite fuzz out/fuzz/ - 19 --preset fuzz -L fuzz -j 4
        fi
        # 4. Everything else under the address, undefined-behaviour and leak sanitizers.
        step "4. the sanitized suite"
        suite sanitized "out/$checked/" --preset "$checked" -LE fuzz -j "$jobs"
    else
        suite_not_run sanitized "out/$checked/" "$built" "build failed"
    fi
    # 5. The plain build and its suite: the real-window tests with their frame rates, the
    #    package, the library's checks.
    step "5. the plain build, out/default/, and its suite"
    if timed_build build_preset default; then
        suite plain out/default/ --preset default -j "$jobs"
    else
        suite_not_run plain out/default/ "$built" "build failed"
    fi
    # 6. The browser's and the Windows build's suites, each started once its build has
    #    ended, side by side; their comparisons with the native simulator use the plain
    #    build's.
    step "6. the browser's and the Windows build's suites, each once its build has ended"
    if wait_for_build web-build $web_build; then
        start_suite browser build-web/ "$built" 0 --test-dir build-web --output-on-failure -j "$jobs"
    else
        suite_not_run browser build-web/ "$built" "build failed"
    fi
    if wait_for_build windows-build $windows_build; then
        # One Wine test at a time: two prefixes' programs at once, beside the other
        # suites, now and then ended with status 1 and no word on a 2-core machine.
        start_suite windows out/windows/ "$built" 0 --test-dir out/windows --output-on-failure -j 1
    else
        suite_not_run windows out/windows/ "$built" "build failed"
    fi
    # 7. The end of the suites in the background, the fuzz runs' last, and their output.
    step "7. the background suites' end"
    for background in browser windows fuzz; do
        if [[ -n ${suite_pid[$background]:-} ]]; then end_suite $background; fi
    done
    if [[ -z ${suite_pid[fuzz]:-} ]]; then
        if [[ $checked == fuzz ]]; then
            suite_not_run fuzz out/fuzz/ - "build failed"
        else
            suite_not_run fuzz - - "not run: no clang with libFuzzer"
        fi
    fi
    print_summary
    exit $any_failed
    ;;
tsan)
    # The game's two threads (the full-screen presenter, the outputs' writers) under
    # ThreadSanitizer: their own tests, then the game on a virtual X server through
    # Alt+Enter cycles, resizes and slow readers. Any report fails the step it is in.
    install_packages
    (
        malloc_on_huge_pages
        forget_other_generator out/tsan
        cmake --preset tsan >/dev/null && cmake --build --preset tsan -j "$jobs" --target skirmish sdl_tests game_tests
    )
    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
    export SDL_VIDEODRIVER=dummy
    started=$SECONDS
    failed=()
    run() {  # name command...
        local begun=$SECONDS status=0
        echo "== $1"
        "${@:2}" || status=$?
        echo "== $1: $( ((status == 0)) && echo passed || echo "FAILED (status $status)") in $((SECONDS - begun)) s"
        ((status == 0)) || failed+=("$1")
    }
    run "presenter and display tests" out/tsan/tests/sdl_tests --gtest_filter='FramePresenterTest.*:SdlDisplay.*'
    run "output writer tests" out/tsan/tests/game_tests --gtest_filter='BackgroundOutput*'
    for script in tests/tsan/test_threads.sh tests/xvfb/test_slow_reader.sh tests/xvfb/test_alt_enter_twice.sh \
        tests/xvfb/test_maximized_alt_enter.sh; do
        run "$script" env SKIRMISH_SIM=out/tsan/bin/skirmish-sim tests/xvfb/run-in-xvfb.sh "$script" out/tsan/bin/skirmish
    done
    echo "== ThreadSanitizer: $((SECONDS - started)) s, ${#failed[@]} failed${failed:+: ${failed[*]}}"
    ((${#failed[@]} == 0))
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
    cmake --build --preset release -j "$jobs" --target skirmish_packaged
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
    echo "usage: $0 play|test|bench|package|web|windows|serve|docs|tsan" >&2
    exit 2
    ;;
esac
