# Cross-building for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix):
#   cmake --preset windows        (or -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake)
# The posix flavour of the compiler has the C++ threads of winpthreads; the programs link
# the C and C++ runtimes statically (cmake/windows/Windows.cmake), so that they need no
# DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKIRMISH_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKIRMISH_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKIRMISH_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SKIRMISH_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw tree (and from the prefixes given, such as
# SDL's); programs run at build time are the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${SKIRMISH_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
