#!/usr/bin/env bash
# skirmish-sim.exe under Wine against the native simulator, with the browser build's
# comparison (tests/web/compare_sims.sh): every game-play script of tests/web/scripts/
# and the other cases there must give the same exit status, standard output, standard
# error and written files (traces, screenshots), byte for byte.
#   test_sim_matches_native.sh NATIVE_SKIRMISH_SIM SKIRMISH_SIM_EXE
set -euo pipefail
native=${1:?usage: $0 NATIVE_SKIRMISH_SIM SKIRMISH_SIM_EXE}
windows=${2:?usage: $0 NATIVE_SKIRMISH_SIM SKIRMISH_SIM_EXE}
[[ -x $native ]] || { echo "FAIL: no native simulator at $native (build the preset default first)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
# compare_sims.sh runs its second program as "$NODE program arguments"; the cases of
# POSIX files (symbolic link loops, /proc) are not Windows' to meet.
SKIRMISH_COMPARE_POSIX_FILES=0 NODE=wine exec "$here/with-wine-prefix.sh" "$here/../web/compare_sims.sh" "$native" "$windows"
