#!/usr/bin/env bash
# File names on Windows, under Wine:
#  - names outside the ANSI code page (Cyrillic, Japanese, an emoji) for every option of
#    skirmish-sim.exe that names a file: the run writes what it writes under plain names,
#    byte for byte, with the manifest's UTF-8 code page and without it;
#  - the names Windows keeps for its devices (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
#    without an extension, in any case) refused by every option of both programs that
#    names a file, at once and with the reason;
#  - Ctrl+C (SIGINT to the Wine process) ends skirmish-sim.exe with status 130, as on
#    Linux, its trace ending on a whole line.
#   test_file_names_under_wine.sh SKIRMISH_SIM_EXE SKIRMISH_EXE FORM_DESCRIPTION SCRIPT
#   (run by with-wine-prefix.sh)
set -uo pipefail
sim=${1:?usage: $0 SKIRMISH_SIM_EXE SKIRMISH_EXE FORM_DESCRIPTION SCRIPT}
game=${2:?usage: $0 SKIRMISH_SIM_EXE SKIRMISH_EXE FORM_DESCRIPTION SCRIPT}
form=${3:?usage: $0 SKIRMISH_SIM_EXE SKIRMISH_EXE FORM_DESCRIPTION SCRIPT}
script=${4:?usage: $0 SKIRMISH_SIM_EXE SKIRMISH_EXE FORM_DESCRIPTION SCRIPT}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*" >&2
    ((failures += 1))
}

# `timeout SECONDS wine PROGRAM ARGS...`, its output in out.txt and err.txt of the current
# folder (the caller's redirections). On a busy machine Wine now and then fails to start
# a program, which then ends with status 1 having written nothing; such a run is made once
# more. The programs themselves never end that way: their status 1 comes with a message.
in_wine() {  # seconds program arguments...
    local seconds=$1 status=0
    shift
    timeout "$seconds" wine "$@" || status=$?
    if ((status == 1)) && [[ ! -s out.txt && ! -s err.txt ]]; then
        status=0
        timeout "$seconds" wine "$@" || status=$?
    fi
    return $status
}

# The same run under plain names and under each other name: the same status, output,
# messages and files.
run_named() {  # folder name-stem
    local folder=$1 stem=$2
    mkdir -p "$folder"
    cp "$script" "$folder/$stem-input.txt"
    cp "$form" "$folder/$stem-form.dfm"
    (cd "$folder" && in_wine 120 "$sim" --input "$stem-input.txt" --form "$stem-form.dfm" --turns 150 \
        --trace "$stem-trace.jsonl" --screenshot "100:$stem-shot.bmp" >out.txt 2>err.txt)
    echo $? >"$folder/status.txt"
}
run_named plain plain
for stem in "кириллица-привет" "日本語のファイル" "emoji-🚀😀"; do
    run_named named "$stem"
    for what in status.txt out.txt err.txt; do
        cmp -s "plain/$what" "named/$what" || fail "$stem: $what differs: $(head -c 300 "named/$what")"
    done
    for output in trace.jsonl shot.bmp; do
        if [[ ! -f "named/$stem-$output" ]]; then
            fail "$stem: no file $stem-$output written ($(ls named | tr '\n' ' '))"
        elif ! cmp -s "plain/plain-$output" "named/$stem-$output"; then
            fail "$stem: $output differs from the one under a plain name"
        fi
    done
    echo "names like '$stem': $(wc -c <"named/$stem-trace.jsonl") bytes of trace, as under plain names"
    rm -rf named
done
[[ $(cat plain/status.txt) == 0 && -s plain/plain-trace.jsonl ]] ||
    fail "the run under plain names: status $(cat plain/status.txt), $(head -c 300 plain/err.txt)"

# Where the manifest's UTF-8 code page is not honoured (Windows 10 before 1903), the wide
# command line and the files' wide names still carry such names: the same program with
# the setting made one Windows ignores (same length), in the old code page 1252.
LC_ALL=C sed 's|>UTF-8</activeCodePage>|>Legac</activeCodePage>|' "$sim" >legacy-sim.exe
cmp -s "$sim" legacy-sim.exe && fail "no manifest setting to change in $sim"
sim_with_manifest=$sim
sim=$work/legacy-sim.exe
stem="без-манифеста-日本-🚀"
run_named named "$stem"
for output in trace.jsonl shot.bmp; do
    cmp -s "plain/plain-$output" "named/$stem-$output" || fail "$stem: $output differs or is missing ($(head -c 300 named/err.txt))"
done
echo "names like '$stem' in the code page 1252: as under plain names"
rm -rf named legacy-sim.exe
sim=$sim_with_manifest

# Device names: refused at once (AUX used to wait for the device, COM1.jsonl to write
# into it), with the reason, and nothing written.
refused() {  # program-label expected-message program arguments...
    local label=$1 message=$2
    shift 2
    local status=0
    in_wine 60 "$@" >out.txt 2>err.txt </dev/null || status=$?
    if [[ $status != 2 ]] || ! grep -qF "$message" err.txt; then
        fail "$label ${*:2}: status $status, '$(head -c 300 err.txt)', expected status 2 and '$message'"
    fi
    rm -f out.txt err.txt
}
devices=(CON prn Aux NUL nul.txt AUX.txt COM1 com9.jsonl COM1.jsonl LPT1 lpt9.bmp CONOUT$ "folder\\Con.x")
for device in "${devices[@]}"; do
    refused skirmish-sim "cannot read the input script '$device': Reserved for a device" "$sim" --input "$device"
    refused skirmish-sim "cannot read the form description '$device': Reserved for a device" "$sim" --form "$device"
    refused skirmish-sim "cannot write the trace '$device': Reserved for a device" "$sim" --frames 1 --trace "$device"
    refused skirmish-sim "cannot write the screenshot '$device': Reserved for a device" \
        "$sim" --frames 1 --screenshot "1:$device"
    # The game refuses them before it opens its window: no display is needed.
    refused skirmish "cannot write the recording '$device': Reserved for a device" "$game" --record "$device"
    refused skirmish "cannot write the trace '$device': Reserved for a device" "$game" --trace "$device"
done
leftovers=$(ls | grep -v '^plain$')
[[ -z $leftovers ]] || fail "files written for device names: $leftovers"
echo "device names: ${#devices[@]} names refused by every option of both programs"

# Other refusals say why as well.
mkdir folder
refused skirmish-sim "cannot write the trace 'folder': Is a directory" "$sim" --frames 1 --trace folder
refused skirmish "cannot write the trace 'folder': Is a directory" "$game" --trace folder
refused skirmish-sim "cannot read the input script 'folder': it is a directory" "$sim" --input folder
# A screenshot is written at its frame, and failing then is status 1, as on Linux.
status=0
in_wine 60 "$sim" --frames 1 --screenshot 1:folder >out.txt 2>err.txt || status=$?
[[ $status == 1 ]] && grep -qF "cannot write the screenshot 'folder': Is a directory" err.txt ||
    fail "a screenshot into a folder: status $status, '$(head -c 300 err.txt)'"
rm -f out.txt err.txt
long=$(printf 'a%.0s' {1..300})
refused skirmish-sim "cannot write the trace '${long:0:40}...': File name too long" "$sim" --frames 1 --trace "$long"
refused skirmish "cannot write the recording '${long:0:40}...': File name too long" "$game" --record "$long"
# A backslash parts a name on Windows: two parts of 150 and 126 letters are no name too long.
mkdir "${long:0:150}"
in_wine 60 "$sim" --frames 1 --trace "${long:0:150}\\${long:0:120}.jsonl" >out.txt 2>err.txt ||
    fail "a trace in a folder, 276 letters in all: $(head -c 300 err.txt)"
[[ -s ${long:0:150}/${long:0:120}.jsonl ]] || fail "no trace in the folder with the long name"
rm -rf "${long:0:150}" out.txt err.txt

# Ctrl+C: SIGINT to the Wine process is Windows' Ctrl+C to the console program.
env --default-signal=INT wine "$sim" --restart --frames 1000000000 --trace ctrl-c.jsonl >out.txt 2>err.txt &
pid=$!
for _ in $(seq 600); do
    [[ $(stat -c %s ctrl-c.jsonl 2>/dev/null || echo 0) -gt 100000 ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[[ $status == 130 ]] || fail "Ctrl+C: status $status, expected 130 ($(head -c 300 err.txt))"
[[ -s ctrl-c.jsonl && $(tail -c 1 ctrl-c.jsonl | od -An -c | tr -d ' ') == '\n' ]] ||
    fail "Ctrl+C: the trace does not end on a whole line"
[[ $(tail -n 1 ctrl-c.jsonl) =~ ^\{\"turn\":.*\}\]\}$ ]] || fail "Ctrl+C: the trace's last line is not a frame's"
echo "Ctrl+C: status $status, $(wc -l <ctrl-c.jsonl) whole lines"

if ((failures)); then
    echo "$failures failures" >&2
    exit 1
fi
echo "PASS"
