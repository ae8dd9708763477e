#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what is missing, configures,
# builds, and then plays, tests, benchmarks or packages.
#   ./build.sh play    build and start the game
#   ./build.sh test    build and run every test
#   ./build.sh bench   build and run the benchmarks
#   ./build.sh package build the Debian package build-package/skirmish_<version>_<arch>.deb
#   ./build.sh web     build the page build-web/site/ and build-web/skirmish-sim.js for node
#   ./build.sh serve   serve the page on http://127.0.0.1:8000/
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

# The second build, build-asan/: address, undefined-behaviour and leak sanitizers over
# everything, with asserts on (Debug at -O1). Where clang can link libFuzzer it is a
# clang build that also carries the fuzzers' instrumentation, so the fuzz targets come
# from the same build instead of a third one.
sanitizer_build() {  # with-fuzzers: 1 or 0
    local args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
        -DSKIRMISH_SANITIZE=ON -DSKIRMISH_BUILD_BENCH=OFF)
    if [[ $1 == 1 ]]; then
        CC=clang CXX=clang++ cmake -S . -B build-asan "${args[@]}" -DSKIRMISH_FUZZ=ON >/dev/null
    else
        cmake -S . -B build-asan "${args[@]}" >/dev/null
    fi
    cmake --build build-asan -j "$jobs"
}

# A bounded run of each libFuzzer target on a scratch copy of its seed corpus;
# anything it finds is kept under build-asan/fuzz-findings/ and fails the run.
fuzz_briefly() {  # seconds per target
    mkdir -p build-asan/fuzz-findings
    local name scratch log
    for name in dib form script; do
        scratch=$(mktemp -d)
        log=build-asan/fuzz-findings/$name.log
        cp tests/fuzz/corpus/$name/* "$scratch"/
        local dict=()
        [[ -f tests/fuzz/$name.dict ]] && dict=(-dict="tests/fuzz/$name.dict")
        if ! ./build-asan/tests/fuzz/${name}_fuzzer -max_total_time="$1" -print_final_stats=1 "${dict[@]}" \
            -artifact_prefix=build-asan/fuzz-findings/$name- "$scratch" >"$log" 2>&1; then
            tail -n 60 "$log"
            echo "fuzz target $name failed; the input is kept in build-asan/fuzz-findings/" >&2
            rm -rf "$scratch"
            return 1
        fi
        echo "fuzz $name: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
        rm -rf "$scratch"
    done
}

configure_and_build() {  # build-dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
play)
    install_packages
    configure_and_build build
    exec ./build/game/skirmish
    ;;
test)
    install_packages tools/debian-packages.txt tools/web/debian-packages.txt
    configure_and_build build
    if fuzzer_available; then fuzzers=1; else fuzzers=0; echo "clang with libFuzzer not found: fuzz run skipped"; fi
    sanitizer_build "$fuzzers"
    # Everything else first, so that the plain build's test summary closes the output.
    # The sanitizer run includes the real-window (Xvfb) tests, with the leaks of system
    # libraries suppressed by tests/lsan.supp; they wait for what they look for, not for
    # fixed times, so the sanitizers' slowdown only makes them take longer.
    if ((fuzzers)); then fuzz_briefly 60; fi
    # The browser build: its simulator against the native one, and the page in Chromium.
    JOBS=$jobs NATIVE_SIM=build/tools/sim/skirmish-sim tools/web/build-web.sh --tests
    (cd build-web && ctest --output-on-failure -j "$jobs")
    (cd build-asan && ctest --output-on-failure -j "$jobs")
    (cd build && ctest --output-on-failure -j "$jobs")
    ;;
bench)
    install_packages
    # Release in a build directory of its own, so that the test build is left as it is.
    configure_and_build build-release -DCMAKE_BUILD_TYPE=Release
    ./build-release/bench/skirmish_bench "${@:2}"
    # Without arguments also the whole process's start-up and the CPU taken while playing.
    if (($# <= 1)); then
        hyperfine -N --warmup 5 --runs 50 './build-release/tools/sim/skirmish-sim --version' \
            './build-release/tools/sim/skirmish-sim --turns 1'
        tests/xvfb/run-in-xvfb.sh tools/perf/cpu_while_playing.sh build-release/game/skirmish
    fi
    ;;
package)
    install_packages
    configure_and_build build-package -DCMAKE_BUILD_TYPE=Release -DSKIRMISH_BUILD_TESTS=OFF -DSKIRMISH_BUILD_BENCH=OFF
    (cd build-package && cpack -G DEB)
    ;;
web)
    install_packages tools/debian-packages.txt tools/web/debian-packages.txt
    JOBS=$jobs tools/web/build-web.sh
    ;;
serve)
    [[ -f build-web/site/index.html ]] || { echo "no page yet: ./build.sh web builds it" >&2; exit 1; }
    exec node tests/web/page_server.js build-web/site "${2:-8000}"
    ;;
*)
    echo "usage: $0 play|test|bench|package|web|serve" >&2
    exit 2
    ;;
esac
