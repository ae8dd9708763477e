# The components of find_package(Skirmish COMPONENTS ...), one per library, and the check
# that each one asked for exists: an unknown component fails a REQUIRED search with a
# message naming the known ones, and is only reported missing when it was optional.
# Included by SkirmishConfig.cmake (the installed package) and by the redirect that a
# build adding this project as a subdirectory writes (FetchContent, add_subdirectory).
set(Skirmish_KNOWN_COMPONENTS errors description core display images input headless sdl sprite kit)
foreach(_skirmish_component IN LISTS Skirmish_FIND_COMPONENTS)
  if(_skirmish_component IN_LIST Skirmish_KNOWN_COMPONENTS AND TARGET Skirmish::${_skirmish_component})
    set(Skirmish_${_skirmish_component}_FOUND TRUE)
  else()
    set(Skirmish_${_skirmish_component}_FOUND FALSE)
    if(Skirmish_FIND_REQUIRED_${_skirmish_component})
      list(JOIN Skirmish_KNOWN_COMPONENTS ", " _skirmish_known)
      set(Skirmish_FOUND FALSE)
      set(Skirmish_NOT_FOUND_MESSAGE
        "Skirmish has no component \"${_skirmish_component}\"; its components are: ${_skirmish_known}")
    endif()
  endif()
endforeach()
unset(_skirmish_component)
unset(_skirmish_known)
