#!/usr/bin/env bash
# The browser build, run by `./build.sh web` (and by `./build.sh test`):
#  1. SDL 2 for WebAssembly, from Debian's source package of the installed libsdl2-dev,
#     static, with only what the game uses; built once into build-web/sdl2-<version>/.
#     Its configure step would run some 300 compile checks under emcc (minutes); their
#     results come from cmake/web/sdl2-emscripten-cache.cmake instead.
#  2. The game with emcmake into build-web/: the page build-web/site/ (index.html,
#     skirmish.js, skirmish.wasm) and the simulator build-web/skirmish-sim.js for node.
#  3. With --tests: puppeteer-core (tests/web/package-lock.json) into build-web/node_modules,
#     for the browser test; no browser is downloaded, the test uses Debian's chromium.
# The tests themselves are CTest tests of build-web/ (tests/web/CMakeLists.txt); the
# trace comparison needs the native simulator, given as NATIVE_SIM=path.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=${JOBS:-2}
out=build-web
want_tests=0
[[ ${1:-} == --tests ]] && want_tests=1

# emcc's own scripts need the modules Debian installs for node under /usr/share/nodejs.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcc runs under the first python3 on PATH. Where that is a version manager's shim
# (pyenv's), every compiler call first runs its shell scripts, a third of a second of
# processor time each: Debian's python3, which the package is made for, instead.
[[ -z ${EMSDK_PYTHON:-} && -x /usr/bin/python3 ]] && export EMSDK_PYTHON=/usr/bin/python3
# Programs of the build run under node, without the thread flag emcmake would add (this
# node has no such flag).
emulator=-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)

# quietly LOG COMMAND...: a step with its output in LOG, shown only when it fails;
# forget_other_generator BUILD_TREE: a tree of another generator than Ninja configured anew.
# malloc_on_huge_pages: transparent huge pages for malloc, for the compilers.
source tools/build_helpers.sh
malloc_on_huge_pages

# SDL's options for the browser: static; audio, threads, haptic, HIDAPI devices, sensors,
# power, locale, misc, shared objects and file-system paths left out; the 2D software
# renderer only (the page presents through a 2D canvas, cheaper in a browser without a
# GPU than WebGL done on the processor). The virtual joystick stays: the page's touch
# controls are one. SDL offers it only with HIDAPI switched on, which for a browser builds
# nothing but HIDAPI's empty stand-ins (SDL_HIDAPI_DISABLED, as on a platform without it).
sdl_options=(-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF
    -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=ON -DSDL_HIDAPI_JOYSTICK=OFF -DSDL_HIDAPI_DISABLED=1
    -DSDL_VIRTUAL_JOYSTICK=ON -DSDL_POWER=OFF -DSDL_THREADS=OFF -DSDL_SENSOR=OFF
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_FILESYSTEM=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF)
sdl_cache=cmake/web/sdl2-emscripten-cache.cmake

sdl_version=$(dpkg-query -W -f '${Version}' libsdl2-dev)
prefix=$PWD/$out/sdl2-$sdl_version
# The prefix is reused while the version, the options, the check results and emcc are
# the same.
sdl_key="$sdl_version ${sdl_options[*]} $(sha1sum <"$sdl_cache" | cut -c1-40) $(emcc --version | sed -n 1p)"
if [[ ! -f $prefix/built-with.txt || $(cat "$prefix/built-with.txt") != "$sdl_key" ]]; then
    echo "== SDL $sdl_version for WebAssembly"
    rm -rf "$prefix" "$out/sdl2-source" "$out/sdl2-build"
    tools/web/fetch-sdl2-source.sh "$out/sdl2-source"
    quietly "$out/sdl2-configure.log" emcmake cmake -G Ninja -S "$out/sdl2-source" -B "$out/sdl2-build" -C "$sdl_cache" \
        "${sdl_options[@]}" "$emulator" -DCMAKE_INSTALL_PREFIX="$prefix"
    quietly "$out/sdl2-build.log" cmake --build "$out/sdl2-build" -j "$jobs"
    quietly "$out/sdl2-install.log" cmake --install "$out/sdl2-build"
    echo "$sdl_key" >"$prefix/built-with.txt"
    rm -rf "$out/sdl2-source" "$out/sdl2-build"
fi

echo "== the page and skirmish-sim.js"
native_sim=${NATIVE_SIM:-}
[[ -n $native_sim ]] && native_sim=$(realpath -m "$native_sim")
forget_other_generator "$out"
quietly "$out/configure.log" emcmake cmake -G Ninja -S . -B "$out" "$emulator" -DCMAKE_BUILD_TYPE=Release \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSKIRMISH_BUILD_TESTS=$([[ $want_tests == 1 ]] && echo ON || echo OFF) \
    -DSKIRMISH_NATIVE_SIM="$native_sim" -DSKIRMISH_WEB_NODE_MODULES="$PWD/$out/node_modules"
cmake --build "$out" -j "$jobs"

if ((want_tests)); then
    # npm ci again only when the lock file changed.
    if ! cmp -s tests/web/package-lock.json "$out/node_modules/.skirmish-lock.json" 2>/dev/null; then
        echo "== puppeteer-core for the browser test"
        rm -rf "$out/node_modules"
        cp tests/web/package.json tests/web/package-lock.json "$out/"
        (cd "$out" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
        cp tests/web/package-lock.json "$out/node_modules/.skirmish-lock.json"
    fi
fi

echo "the page: $out/site/index.html ($(du -b "$out/site/skirmish.wasm" | cut -f1) bytes of WebAssembly);" \
    "the simulator: node $out/skirmish-sim.js --help"
