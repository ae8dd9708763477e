#!/usr/bin/env bash
# The Windows build, run by `./build.sh windows` (and by `./build.sh test`), cross-built
# here with Debian's mingw-w64:
#  1. SDL 2 for x86_64-w64-mingw32, from Debian's source package of the installed
#     libsdl2-dev (fetched as the browser build does), static, without what the game does
#     not use; built once into out/windows/sdl2/. Its configure step would run some 370
#     compile checks (minutes); the results of half of them come from
#     cmake/windows/sdl2-mingw-cache.cmake instead.
#  2. The game and the simulator with the preset "windows" (cmake/windows/) into
#     out/windows/: skirmish.exe and skirmish-sim.exe.
#  3. The zip out/windows/skirmish-<version>-windows-x64.zip: both programs, the README
#     and the LICENSE; beside it the installer of the same files (NSIS),
#     skirmish-<version>-windows-x64-setup.exe.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=${JOBS:-2}
out=out/windows

# quietly LOG COMMAND...: a step with its output in LOG, shown only when it fails;
# forget_other_generator BUILD_TREE: a tree of another generator than Ninja configured anew.
# malloc_on_huge_pages: transparent huge pages for malloc, for the compilers.
source tools/build_helpers.sh
malloc_on_huge_pages

# SDL's options for Windows: static; the Windows video driver with Direct3D 9 and 11 and
# OpenGL renderers besides the software one; joysticks through XInput and DirectInput.
# Audio, haptic, sensors, power, locale, misc, file-system paths and Vulkan are left out,
# and so is HIDAPI (with the raw-input joystick driver built on it): under Wine its search
# for devices stopped the game for 100 ms or more about once a second (86 frames a second
# instead of 100), and the game reads any pad as a plain joystick, which DirectInput gives.
sdl_options=(-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF
    -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
    -DSDL_FILESYSTEM=OFF -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF -DSDL_HIDAPI=OFF)
toolchain=cmake/windows/mingw-w64-x86_64.cmake
sdl_cache=cmake/windows/sdl2-mingw-cache.cmake
cache_option=()
[[ -f $sdl_cache ]] && cache_option=(-C "$sdl_cache")

sdl_version=$(dpkg-query -W -f '${Version}' libsdl2-dev)
prefix=$PWD/$out/sdl2
# The prefix is reused while the version, the options, the check results and the
# compiler are the same.
sdl_key="$sdl_version ${sdl_options[*]} $(cat "$toolchain" ${cache_option[1]:+"$sdl_cache"} | sha1sum | cut -c1-40)"
sdl_key+=" $(x86_64-w64-mingw32-gcc-posix --version | head -n 1)"
mkdir -p "$out"
if [[ ! -f $prefix/built-with.txt || $(cat "$prefix/built-with.txt") != "$sdl_key" ]]; then
    echo "== SDL $sdl_version for Windows (x86_64-w64-mingw32)"
    rm -rf "$prefix" "$out/sdl2-source" "$out/sdl2-build"
    tools/web/fetch-sdl2-source.sh "$out/sdl2-source"
    quietly "$out/sdl2-configure.log" cmake -G Ninja -S "$out/sdl2-source" -B "$out/sdl2-build" "${cache_option[@]}" \
        --toolchain "$PWD/$toolchain" "${sdl_options[@]}" -DCMAKE_INSTALL_PREFIX="$prefix"
    quietly "$out/sdl2-build.log" cmake --build "$out/sdl2-build" -j "$jobs"
    quietly "$out/sdl2-install.log" cmake --install "$out/sdl2-build"
    echo "$sdl_key" >"$prefix/built-with.txt"
    rm -rf "$out/sdl2-source" "$out/sdl2-build"
fi

echo "== skirmish.exe, skirmish-sim.exe and the zip"
forget_other_generator "$out"
cmake --preset windows >"$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }
cmake --build --preset windows -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
echo "the zip: $out/skirmish-$version-windows-x64.zip ($(du -b "$out/skirmish-$version-windows-x64.zip" | cut -f1) bytes)"
echo "the installer: $out/skirmish-$version-windows-x64-setup.exe ($(du -b "$out/skirmish-$version-windows-x64-setup.exe" | cut -f1) bytes)"
