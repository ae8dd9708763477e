#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own in a scratch folder (never the user's
# ~/.wine), made before the command starts and removed with its Wine server afterwards.
#   with-wine-prefix.sh command [arguments...]
# Booting a prefix takes several seconds of processor time. Where SKIRMISH_WINE_TEMPLATE
# names a prefix booted once beforehand, each command's prefix is a copy of it instead
# (still its own: nothing one command does reaches another). The template is made with
#   with-wine-prefix.sh --make-template DIR
# Wine's own diagnostics are off (WINEDEBUG=-all), so that the programs' standard error
# is theirs alone; the server stays up between the command's Wine programs.
set -euo pipefail
command -v wine >/dev/null || { echo "with-wine-prefix: wine is not installed" >&2; exit 1; }
wineserver=$(command -v wineserver || command -v wineserver-stable || echo /usr/lib/wine/wineserver)

template=""
if [[ ${1:-} == --make-template ]]; then
    template=${2:?usage: $0 --make-template DIR}
    rm -rf "$template"
    mkdir -p "$template"
    WINEPREFIX=$(cd "$template" && pwd)
else
    WINEPREFIX=$(mktemp -d)
fi
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko installers asked for while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    [[ -n $template ]] || rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# The prefix is made (some seconds) before anything is timed or compared, and the
# processes that made it have ended: a program started while they still ran could fail.
# A template's copy is whole: its registry was written when its server ended.
if [[ -z $template && -f ${SKIRMISH_WINE_TEMPLATE:-}/system.reg ]]; then
    cp -a "$SKIRMISH_WINE_TEMPLATE/." "$WINEPREFIX/"
elif ! wine wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 || ! "$wineserver" -w; then
    cat "$WINEPREFIX/wineboot.log" >&2
    echo "with-wine-prefix: wineboot failed" >&2
    exit 1
fi
rm -f "$WINEPREFIX/wineboot.log"
[[ -n $template ]] && exit 0
"$wineserver" -p
"$@"
