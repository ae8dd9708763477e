# Sanitizers apply to the whole build so that every library and test shares one runtime.
# Every report is fatal (-fno-sanitize-recover=all): a sanitizer build that runs green
# had none. Leaks are found by LeakSanitizer at exit (ASAN_OPTIONS=detect_leaks=1).
if(SKIRMISH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,leak -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,leak)
endif()
# The fuzz build instruments every library for coverage as well, so that a target that
# drives the whole reader (the form description, the game's components) is guided by
# all of it; only the fuzz targets themselves link libFuzzer.
if(SKIRMISH_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
