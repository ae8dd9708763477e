#!/usr/bin/env bash
# The game unpacked from the Debian package starts on a virtual X server, shows its
# window with the player's ship as icon, and ends on Escape.
#   test_deb_game_starts.sh <build-dir>
set -euo pipefail
build=$1
here=$(dirname "$0")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$here/make_and_unpack_deb.sh" "$build" "$scratch" >/dev/null
"$here/../xvfb/run-in-xvfb.sh" "$here/../xvfb/test_window_icon.sh" "$scratch/root/usr/games/skirmish"
