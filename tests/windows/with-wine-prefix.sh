#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own in a scratch folder (never the user's
# ~/.wine), made before the command starts and removed with its Wine server afterwards.
#   with-wine-prefix.sh command [arguments...]
# Wine's own diagnostics are off (WINEDEBUG=-all), so that the programs' standard error
# is theirs alone; the server stays up between the command's Wine programs.
set -euo pipefail
command -v wine >/dev/null || { echo "with-wine-prefix: wine is not installed" >&2; exit 1; }
wineserver=$(command -v wineserver || command -v wineserver-stable || echo /usr/lib/wine/wineserver)

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko installers asked for while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# The prefix is made (some seconds) before anything is timed or compared, and the
# processes that made it have ended: a program started while they still ran could fail.
if ! wine wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 || ! "$wineserver" -w; then
    cat "$WINEPREFIX/wineboot.log" >&2
    echo "with-wine-prefix: wineboot failed" >&2
    exit 1
fi
"$wineserver" -p
"$@"
