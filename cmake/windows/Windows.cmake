# The Windows build (./build.sh windows: cmake --preset windows, cross-built with
# cmake/windows/mingw-w64-x86_64.cmake): skirmish.exe, a windowed program with its icon
# and version information, and skirmish-sim.exe, a console program, from the same sources
# and libraries as the desktop build; and the zip that ships them,
# skirmish-<version>-windows-x64.zip. SDL 2 is the static one that
# tools/windows/build-windows.sh built for mingw-w64.

# The programs have their own main(); SDL's windows and message boxes need no SDL_main.
# Windows' headers without their min/max macros and rarely used parts.
add_compile_definitions(SDL_MAIN_HANDLED NOMINMAX WIN32_LEAN_AND_MEAN)
# Static C, C++ and thread runtimes: the programs need no DLL besides Windows' own. No
# symbol table in a release build.
add_link_options(-static $<$<CONFIG:Release>:-s>)

# The build-time helpers run here, so they are built for this machine by its own
# compiler, as a project of their own.
include(ExternalProject)
set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/windows/host-tools
  BINARY_DIR ${host_tools}
  CMAKE_ARGS -DSKIRMISH_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  # Its own build decides what is out of date (an edited helper is rebuilt).
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_tools}/embed_form ${host_tools}/make_icon)
foreach(tool embed_form make_icon)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${host_tools}/${tool})
  add_dependencies(${tool} host_tools)
endforeach()

add_subdirectory(platform)
add_subdirectory(sprite)
add_subdirectory(game)
add_subdirectory(replay)
add_subdirectory(sim)
add_subdirectory(programs)

# The Windows-only sources include <windows.h>, whose macros stay out of other files'
# batches.
file(GLOB win32_sources ${PROJECT_SOURCE_DIR}/platform/*/win32/*.cpp)
set_source_files_properties(${win32_sources} DIRECTORY ${PROJECT_SOURCE_DIR}/platform
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_source_files_properties(${PROJECT_SOURCE_DIR}/replay/file_identity.cpp ${PROJECT_SOURCE_DIR}/replay/command_line.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/replay PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# Set up before main runs in each program (platform/windows/): standard streams that
# carry bytes as they are, and for the windowed game the console it was started from.
add_library(skirmish_standard_streams OBJECT ${PROJECT_SOURCE_DIR}/platform/windows/standard_streams.cpp)
add_library(skirmish_parent_console OBJECT ${PROJECT_SOURCE_DIR}/platform/windows/parent_console.cpp)
target_link_libraries(skirmish-sim PRIVATE skirmish_standard_streams)
target_link_libraries(skirmish PRIVATE skirmish_standard_streams skirmish_parent_console)

# Both programs' manifest: UTF-8 as their code page, so that file names outside the old
# ANSI code page reach main and open.
set(utf8_manifest_rc ${PROJECT_SOURCE_DIR}/packaging/windows/utf8_manifest.rc)
foreach(program skirmish skirmish-sim)
  target_sources(${program} PRIVATE ${utf8_manifest_rc})
  set_source_files_properties(${utf8_manifest_rc} TARGET_DIRECTORY ${program} PROPERTIES
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/utf8.manifest SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()

# skirmish.exe: windowed (no console window when started from Explorer), with the
# desktop's icon, made from the player's ship in sizes up to Windows' largest.
set_target_properties(skirmish PROPERTIES WIN32_EXECUTABLE ON)
set(SKIRMISH_ICO ${CMAKE_BINARY_DIR}/skirmish.ico)
add_custom_command(OUTPUT ${SKIRMISH_ICO}
  COMMAND make_icon ${PROJECT_SOURCE_DIR}/assets/joueur.bmp 64,128,256 ${SKIRMISH_ICO}
  DEPENDS make_icon ${PROJECT_SOURCE_DIR}/assets/joueur.bmp
  COMMENT "Making skirmish.ico"
  VERBATIM)
add_custom_target(skirmish_ico DEPENDS ${SKIRMISH_ICO})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/skirmish.rc.in ${CMAKE_BINARY_DIR}/skirmish.rc @ONLY)
target_sources(skirmish PRIVATE ${CMAKE_BINARY_DIR}/skirmish.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/skirmish.rc TARGET_DIRECTORY skirmish
  PROPERTIES OBJECT_DEPENDS ${SKIRMISH_ICO} SKIP_UNITY_BUILD_INCLUSION ON)
add_dependencies(skirmish skirmish_ico)

# The zip: one folder holding both programs, the README and the licence.
set(SKIRMISH_ZIP_NAME skirmish-${PROJECT_VERSION}-windows-x64)
set(SKIRMISH_ZIP ${CMAKE_BINARY_DIR}/${SKIRMISH_ZIP_NAME}.zip)
set(staging ${CMAKE_BINARY_DIR}/zip/${SKIRMISH_ZIP_NAME})
add_custom_command(OUTPUT ${SKIRMISH_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:skirmish> $<TARGET_FILE:skirmish-sim> ${staging}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${staging}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${staging}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${SKIRMISH_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
    ${CMAKE_COMMAND} -E tar cf ${SKIRMISH_ZIP} --format=zip ${SKIRMISH_ZIP_NAME}
  DEPENDS skirmish skirmish-sim ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Making ${SKIRMISH_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${SKIRMISH_ZIP})

# The installer beside it, skirmish-<version>-windows-x64-setup.exe: the zip's folder
# installed by NSIS (packaging/windows/skirmish.nsi), with the game's icon; any warning of
# makensis fails the build.
find_program(SKIRMISH_MAKENSIS makensis REQUIRED)
set(SKIRMISH_INSTALLER ${CMAKE_BINARY_DIR}/${SKIRMISH_ZIP_NAME}-setup.exe)
add_custom_command(OUTPUT ${SKIRMISH_INSTALLER}
  COMMAND ${SKIRMISH_MAKENSIS} -V2 -WX -DVERSION=${PROJECT_VERSION} -DFILES=${staging} -DICON=${SKIRMISH_ICO}
    -DOUTFILE=${SKIRMISH_INSTALLER} ${PROJECT_SOURCE_DIR}/packaging/windows/skirmish.nsi
  DEPENDS ${SKIRMISH_ZIP} ${SKIRMISH_ICO} ${PROJECT_SOURCE_DIR}/packaging/windows/skirmish.nsi
  COMMENT "Making ${SKIRMISH_ZIP_NAME}-setup.exe"
  VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${SKIRMISH_INSTALLER})

if(SKIRMISH_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
