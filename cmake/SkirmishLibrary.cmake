# The engine's libraries as a program outside this tree sees them: each library
# skirmish_<name> is also Skirmish::<name>, the name the installed package exports, so
# that a project which adds this one as a subdirectory writes the same target names.
#   skirmish_public_library(TARGET NAME)
function(skirmish_public_library target name)
  add_library(Skirmish::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION} SOVERSION ${SKIRMISH_SOVERSION})
  # The headers use C++20: a program that links a library compiles as C++20 at least.
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${SKIRMISH_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # Shared, an installed library finds the others beside it, wherever the prefix is.
  if(BUILD_SHARED_LIBS)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  set_property(GLOBAL APPEND PROPERTY SKIRMISH_PUBLIC_LIBRARIES ${target})
endfunction()
