# Every target of ours gets the same warning set through this interface target.
add_library(skirmish_warnings INTERFACE)
target_compile_options(skirmish_warnings INTERFACE -Wall -Wextra -Wpedantic)
