# Installing the engine's libraries for programs outside this tree (component "dev"):
#   <include>/skirmish/...                 the public headers, as <skirmish/sprite/sprite.h>
#   <lib>/libskirmish_<name>.a (or .so)    the libraries
#   <lib>/cmake/Skirmish/                  SkirmishConfig.cmake, its version file, the targets
#   <lib>/pkgconfig/skirmish-<name>.pc     one pkg-config file a library
# Only a top-level build installs them (a project that adds this one installs its own).
include(CMakePackageConfigHelpers)

get_property(public_libraries GLOBAL PROPERTY SKIRMISH_PUBLIC_LIBRARIES)
install(TARGETS ${public_libraries} EXPORT SkirmishTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)

# The headers of each library's folder; not those of its platform's own subfolders
# (win32/, web/, x11/), which no public header includes, nor the engine's private
# plumbing in sprite/detail/ but for the headers that public ones include.
foreach(folder errors description core display images input sdl headless)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/skirmish/platform/${folder} COMPONENT dev)
endforeach()
file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sprite/*.h)
install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/skirmish/sprite COMPONENT dev)
# The private headers that public ones include: each says so in its first line
# ("// Installed with ..."), which is what picks them here.
file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sprite/detail/*.h)
foreach(header ${headers})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(STRINGS ${header} first_line LIMIT_COUNT 1)
  if(first_line MATCHES "^// Installed with ")
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/skirmish/sprite/detail COMPONENT dev)
  endif()
endforeach()
file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/kit/*.h)
install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/skirmish/kit COMPONENT dev)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Skirmish)
install(EXPORT SkirmishTargets NAMESPACE Skirmish:: DESTINATION ${config_dir} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SkirmishConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SkirmishConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SkirmishConfigVersion.cmake
  COMPATIBILITY ${SKIRMISH_COMPATIBILITY})
install(FILES ${PROJECT_BINARY_DIR}/SkirmishConfig.cmake ${PROJECT_BINARY_DIR}/SkirmishConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/SkirmishComponents.cmake DESTINATION ${config_dir} COMPONENT dev)

# pkg-config files that find the prefix from their own place, so that the installed tree
# may be moved (a package's staging folder, a scratch prefix).
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pc_prefix_from_pcfiledir /prefix/${pc_dir} /prefix)
string(REGEX REPLACE "/$" "" pc_prefix_from_pcfiledir "${pc_prefix_from_pcfiledir}")
#   skirmish_pkg_config(NAME DESCRIPTION REQUIRES [EXTRA_LIBS])
function(skirmish_pkg_config pc_name pc_description pc_requires)
  set(pc_library skirmish_${pc_name})
  set(pc_libs "")
  if(ARGC GREATER 3)
    set(pc_libs " ${ARGV3}")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/skirmish.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/skirmish-${pc_name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/skirmish-${pc_name}.pc DESTINATION ${pc_dir} COMPONENT dev)
endfunction()
skirmish_pkg_config(errors "The engine's error classes" "")
skirmish_pkg_config(description "Stored form descriptions: parser and values" "skirmish-errors")
skirmish_pkg_config(core "Application, message loop, forms, components, frame timer" "skirmish-description")
skirmish_pkg_config(display "Display, surfaces, pixel formats and display modes" "skirmish-core sdl2")
skirmish_pkg_config(images "Pictures and the image list" "skirmish-display")
skirmish_pkg_config(input "Keyboard and joystick input" "skirmish-core")
skirmish_pkg_config(sdl "The SDL 2 backend: windows, events, display, input" "skirmish-images skirmish-input sdl2" "-pthread -l${CMAKE_DL_LIBS}")
skirmish_pkg_config(headless "The headless backend: scripted events, fake clock, in-memory screen" "skirmish-display skirmish-input")
skirmish_pkg_config(sprite "The sprite engine: a tree of sprites with Z order, movement, collisions" "skirmish-images")
skirmish_pkg_config(kit "A window with display, images, timer, sprite engine and input made in code" "skirmish-sprite skirmish-input")
