# The engine's headers are spelled <skirmish/platform/...>, <skirmish/sprite/...> and
# <skirmish/kit/...> everywhere: in this tree, in a project that adds this one as a
# subdirectory, and in a program built against the installed package. In a build tree
# that prefix leads back to the sources through links,
# SKIRMISH_INCLUDE_DIR/skirmish/{platform,sprite,kit}.
#   skirmish_include_prefix(SOURCE_DIR BUILD_INCLUDE_DIR)
function(skirmish_include_prefix source_dir include_dir)
  file(MAKE_DIRECTORY ${include_dir}/skirmish)
  foreach(folder platform sprite kit)
    if(NOT IS_SYMLINK ${include_dir}/skirmish/${folder})
      file(CREATE_LINK ${source_dir}/${folder} ${include_dir}/skirmish/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()
