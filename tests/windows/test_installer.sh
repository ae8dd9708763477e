#!/usr/bin/env bash
# The Windows installer under Wine, in each of its modes: for the user who runs it (the
# default) and for all users (/AllUsers). Installed silently (/S), it puts the zip's files
# and the uninstaller in the mode's folder, a Start menu entry in the mode's Start menu,
# and the entry of "Apps and features" under the mode's registry root (HKCU or HKLM) with
# the version, the icon, the size and the quiet uninstall command. The game installed for
# the user starts from there (its window comes up, Escape ends it with status 0). The
# quiet uninstall command, then a restart of Wine (which removes the uninstaller's own
# temporary copy, as Windows' next start does) leave the prefix's files as they were
# before, and no registry entry names the game. The one thing allowed to stay is the
# empty folder of that copy in the user's Temp folder, ~nsu<n>.tmp: NSIS asks for it to
# be removed at the next start before the copy in it, so that both Windows and Wine find
# it not yet empty.
#   test_installer.sh INSTALLER VERSION   (run by run-in-xvfb.sh and with-wine-prefix.sh)
set -uo pipefail
installer=${1:?usage: $0 INSTALLER VERSION}
version=${2:?usage: $0 INSTALLER VERSION}

source "$(dirname "$0")/../xvfb/game_window.sh"
# Wine's menu builder would copy each Start menu entry into this machine's own desktop
# menus (~/.local/share/applications): off, so that nothing leaves the scratch prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;${WINEDLLOVERRIDES:-}"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Skirmish'
prefix_files() {
    (cd "$WINEPREFIX/drive_c" && find . -not \( -path './users/*/Temp/~nsu*.tmp' -type d -empty \) |
        LC_ALL=C sort)
}
# The uninstall entry under ROOT, all its values, without Windows' line ends. On a busy
# machine Wine now and then fails to start a program (status 1, nothing written): the
# query is then made once more.
read_entry() {
    local _
    for _ in 1 2 3; do
        entry_text=$(wine reg query "$1\\$key" 2>/dev/null | tr -d '\r')
        [[ -n $entry_text ]] && return 0
        sleep 1
    done
    return 1
}
# One value of the entry last read.
entry() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry_text"; }
no_entry() { ! wine reg query "HKCU\\$key" >/dev/null 2>&1 && ! wine reg query "HKLM\\$key" >/dev/null 2>&1; }
# The uninstaller's temporary copy, started by the uninstaller, has ended.
uninstaller_ended() { ! pgrep -f '~nsu[^ ]*\.tmp\\Un\.exe' >/dev/null; }
# The uninstall of the folder $folder is done: the copy deletes the files (the uninstaller
# last), the emptied folders and then the entry, and ends. Its process may not be seen yet
# just after the uninstaller started it, so its work is what is waited for.
uninstalled() { [[ ! -e $folder/uninstall.exe ]] && no_entry && uninstaller_ended; }

fail_mode() { fail "$mode: $*"; }
before=$(prefix_files)
no_entry || fail "an uninstall entry exists before anything was installed"

#     mode     options          root  folder (under drive_c)               Start menu (under drive_c)
modes=("user   /S               HKCU  users/*/AppData/Local/Programs/Skirmish users/*/AppData/Roaming/Microsoft/Windows/Start?Menu/Programs"
    "all    /S?/AllUsers     HKLM  Program?Files/Skirmish                 ProgramData/Microsoft/Windows/Start?Menu/Programs")
for row in "${modes[@]}"; do
    read -r mode options root folder_pattern menu_pattern <<<"$row"
    # shellcheck disable=SC2086  # the options are words
    wine "$installer" ${options//\?/ } || fail_mode "the installer ended with status $?"

    read_entry "$root" || fail_mode "no uninstall entry under $root"
    location=$(entry InstallLocation)
    [[ -n $location ]] || fail_mode "the uninstall entry under $root names no folder"
    folder=$(winepath -u "$location" 2>/dev/null)
    folder=$(cd "$folder" 2>/dev/null && pwd -P) || fail_mode "the entry's folder $location does not exist"
    # shellcheck disable=SC2053  # the pattern is meant to match
    [[ ${folder#"$(cd "$WINEPREFIX/drive_c" && pwd -P)/"} == ${folder_pattern//\?/ } ]] ||
        fail_mode "installed into $location"
    echo "$mode: installed into $location"
    files=$(cd "$folder" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
    [[ $files == "./LICENSE.txt ./README.md ./skirmish-sim.exe ./skirmish.exe ./uninstall.exe " ]] ||
        fail_mode "the folder holds [$files]"
    menu_entries=$(cd "$WINEPREFIX/drive_c" && find . -name 'Skirmish.lnk' | sed 's|^\./||')
    # shellcheck disable=SC2053
    [[ $menu_entries == ${menu_pattern//\?/ }/Skirmish.lnk ]] || fail_mode "Start menu entries: [$menu_entries]"

    for pair in "DisplayName=Skirmish" "DisplayVersion=$version" "DisplayIcon=$location\\skirmish.exe,0"; do
        value=$(entry "${pair%%=*}")
        [[ $value == "${pair#*=}" ]] || fail_mode "the entry's ${pair%%=*} is [$value], not [${pair#*=}]"
    done
    # The size in KiB: that of the installed files, give or take a KiB a file.
    size=$(($(entry EstimatedSize)))
    bytes=$(cd "$folder" && find . -type f -printf '%s\n' | awk '{s += $1} END {print s}')
    ((size * 1024 >= bytes - 5 * 1024 && size * 1024 <= bytes + 5 * 1024)) ||
        fail_mode "the entry's size is $size KiB, the files take $bytes bytes"
    quiet=$(entry QuietUninstallString)
    [[ $quiet == "\"$location\\uninstall.exe\" /S" ]] || fail_mode "the quiet uninstall command is [$quiet]"
    echo "$mode: entry under $root: version $version, $size KiB, $menu_entries"

    if [[ $mode == user ]]; then
        cat >"$WINEPREFIX/installed-game" <<EOF
#!/bin/sh
# SDL for Windows has one video driver of its own, not the x11 that run-in-xvfb.sh names.
unset SDL_VIDEODRIVER
exec wine "$location\\skirmish.exe"
EOF
        chmod +x "$WINEPREFIX/installed-game"
        start_game "$WINEPREFIX/installed-game"
        echo "$mode: the installed game's window is up"
        quit_with_escape
        [[ $exit_status == 0 ]] || fail_mode "the installed game ended with status $exit_status"
        rm -f "$WINEPREFIX/installed-game"
    fi

    # The quiet uninstall command, as "Apps and features" runs it: the uninstaller starts
    # its temporary copy, which does the work, and ends.
    wine "$location\\uninstall.exe" /S || fail_mode "the uninstaller ended with status $?"
    wait_for uninstalled || fail_mode "the uninstall has not ended 30 s later"
    # A restart asked for while the last of the uninstaller's processes are still ending
    # is now and then refused: it is asked for once more.
    wine wineboot --restart >/dev/null 2>&1 || { sleep 2 && wine wineboot --restart >/dev/null 2>&1; } ||
        fail_mode "Wine's restart failed"
    no_entry || fail_mode "the uninstall entry is still there"
    after=$(prefix_files)
    [[ $after == "$before" ]] ||
        fail_mode "files left or removed by the uninstaller: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | tr '\n' ' ')"
    # Nothing in the whole registry names the game any more.
    wine regedit /E "$WINEPREFIX/registry.reg" >/dev/null 2>&1 || fail_mode "regedit cannot export the registry"
    left=$(iconv -f UTF-16LE -t UTF-8 "$WINEPREFIX/registry.reg" 2>/dev/null | grep -i -m 3 skirmish)
    rm -f "$WINEPREFIX/registry.reg"
    [[ -z $left ]] || fail_mode "registry entries left: $left"
    echo "$mode: uninstalled, nothing left"
done
echo PASS
