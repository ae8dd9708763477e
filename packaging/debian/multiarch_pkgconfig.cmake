# Run by CPack on its staging folders before it packs them (CPACK_PRE_BUILD_SCRIPTS):
# moves the development package's pkg-config files from usr/lib/pkgconfig into Debian's
# multiarch folder usr/lib/<triplet>/pkgconfig, the one that the cross-compilation
# wrapper <triplet>-pkg-config searches. Each file finds the prefix from its own place,
# now one folder deeper; the libraries, headers and CMake files stay where they are.
if(NOT CPACK_SKIRMISH_MULTIARCH)
  return()
endif()
file(GLOB_RECURSE pc_files ${CPACK_TEMPORARY_DIRECTORY}/*/usr/lib/pkgconfig/*.pc)
foreach(pc_file ${pc_files})
  get_filename_component(from ${pc_file} DIRECTORY)
  get_filename_component(lib ${from} DIRECTORY)
  set(to ${lib}/${CPACK_SKIRMISH_MULTIARCH}/pkgconfig)
  file(READ ${pc_file} text)
  string(REGEX REPLACE "(^|\n)prefix=\\\${pcfiledir}/" "\\1prefix=\${pcfiledir}/../" moved "${text}")
  if(moved STREQUAL text)
    message(FATAL_ERROR "${pc_file} does not find its prefix from its own place")
  endif()
  get_filename_component(name ${pc_file} NAME)
  file(MAKE_DIRECTORY ${to})
  file(WRITE ${to}/${name} "${moved}")
  file(REMOVE ${pc_file})
  file(GLOB left ${from}/*)
  if(NOT left)
    file(REMOVE_RECURSE ${from})
  endif()
endforeach()
