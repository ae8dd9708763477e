# The browser build (./build.sh web, configured with emcmake): the game as a web page and
# skirmish-sim as a program for node, from the same sources and libraries as the desktop
# build. SDL 2 is the static one that tools/web/build-web.sh built for WebAssembly.

# C++ exceptions as JavaScript exceptions: WebAssembly's own do not mix with Asyncify.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -O2)
# SDL 2's headers ahead of the SDL 1 headers that emcc offers by itself.
include_directories(BEFORE ${SDL2_INCLUDE_DIRS})

add_subdirectory(platform)
add_subdirectory(sprite)
add_subdirectory(game)
add_subdirectory(replay)
add_subdirectory(sim)
add_subdirectory(programs)

# A program for node with the real file system, its exit status passed on. Its memory
# may grow to all that 32-bit WebAssembly can address (the default stops at 2 GiB): the
# simulator's largest client area, 16384 x 16384, needs a frame and a screen of 1 GiB
# each, as the native simulator has them.
set(node_program -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB)
# The form-embedding helper runs under node at build time (CMake puts node in front of it).
target_link_options(embed_form PRIVATE ${node_program})
# build-web/skirmish-sim.js, one file: `node build-web/skirmish-sim.js ARGS`.
target_link_options(skirmish-sim PRIVATE ${node_program} -sSINGLE_FILE=1)
set_target_properties(skirmish-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The page: the desktop's blocking message loop, whose waits give the page back to the
# browser through Asyncify (platform/sdl/web/sdl_web.cpp). Only the functions on the way from
# main to that wait are instrumented: left to itself, Asyncify must assume that every
# indirect call (every virtual call) may reach the wait, and instruments nearly the
# whole program, which makes the WebAssembly half as large again and every frame's code
# slower. The way is main -> (session.Run() in a try block, through JavaScript's
# invoke_vi and dynCall_vi) -> TGameSession::Run -> TApplication::Run -> HandleMessage ->
# the virtual TWebWindowSystem::WaitEvent -> skirmish_web_sleep; the functions whose calls
# on that way the analysis cannot see are named here (HandleMessage in case it is not
# inlined into Run). A wait reached any other way would stop the page with an error
# ("unreachable"): the browser test plays every way the page runs the game.
target_link_options(skirmish PRIVATE -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_IMPORTS=['skirmish_web_sleep','invoke_vi']"
  "-sASYNCIFY_ADD=['TGameSession::Run()','TApplication::Run()','TApplication::HandleMessage()','dynCall_vi']"
  -sALLOW_MEMORY_GROWTH=1 "-sEXPORTED_RUNTIME_METHODS=['ccall']")
set(site ${CMAKE_BINARY_DIR}/site)
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:skirmish> $<TARGET_FILE_DIR:skirmish>/skirmish.wasm
    ${PROJECT_SOURCE_DIR}/tools/web/index.html ${site}
  DEPENDS skirmish ${PROJECT_SOURCE_DIR}/tools/web/index.html
  COMMENT "The page in ${site}"
  VERBATIM)

if(SKIRMISH_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/web)
endif()
