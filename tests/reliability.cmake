# Whole-program checks of skirmish-sim, label "game" (whole games in the simulator):
# - in the sanitizer build, a short soak: random play over several games (a new game
#   whenever one ends) with every sanitizer report fatal;
# - in an ordinary build with valgrind at hand, a short game under memcheck, where any
#   error or leak fails. tests/valgrind.supp names what is outside our code.
if(SKIRMISH_SANITIZE)
  add_test(NAME reliability.soak_sanitized
    COMMAND skirmish-sim --random-input 20240601 --restart --frames 20000)
  # COST: the longest single process of the suite starts first, so that a parallel ctest
  # runs the rest beside it instead of after it.
  set_tests_properties(reliability.soak_sanitized PROPERTIES LABELS game TIMEOUT 900 COST 1000
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
else()
  find_program(SKIRMISH_VALGRIND valgrind)
  if(SKIRMISH_VALGRIND)
    add_test(NAME reliability.valgrind_sim
      COMMAND ${SKIRMISH_VALGRIND} --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible
        --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes
        --suppressions=${CMAKE_CURRENT_SOURCE_DIR}/valgrind.supp
        $<TARGET_FILE:skirmish-sim> --random-input 7 --restart --frames 400)
    set_tests_properties(reliability.valgrind_sim PROPERTIES LABELS game TIMEOUT 600 COST 1000)
  endif()
endif()
