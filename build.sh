#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what is missing, configures,
# builds, and then plays, tests, benchmarks or packages.
#   ./build.sh play    build and start the game
#   ./build.sh test    build and run every test
#   ./build.sh bench   build and run the benchmarks
#   ./build.sh package build the Debian package build-package/skirmish_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done < tools/debian-packages.txt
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

# A bounded run of each libFuzzer target on a scratch copy of its seed corpus (clang only);
# anything it finds is kept under build-fuzz/ and fails the run.
fuzz_briefly() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKIRMISH_FUZZ=ON >/dev/null
    cmake --build build-fuzz --target dib_fuzzer -j "$jobs"
    local scratch
    scratch=$(mktemp -d)
    cp tests/fuzz/corpus/dib/* "$scratch"/
    ./build-fuzz/tests/fuzz/dib_fuzzer -max_total_time=60 -artifact_prefix=build-fuzz/ "$scratch"
    rm -rf "$scratch"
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
    install_packages
    configure_and_build build
    # The fuzz run goes first, so that the test runner's summary closes the output.
    if fuzzer_available; then fuzz_briefly; else echo "clang with libFuzzer not found: fuzz run skipped"; fi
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
*)
    echo "usage: $0 play|test|bench|package" >&2
    exit 2
    ;;
esac
