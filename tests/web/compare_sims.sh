#!/usr/bin/env bash
# The WebAssembly simulator against the native one: the same arguments must give the
# same exit status, standard output, standard error and written files, byte for byte.
#   tests/web/compare_sims.sh NATIVE_SKIRMISH_SIM WEB_SKIRMISH_SIM_JS
# In the arguments below, @S@ stands for tests/web/scripts/ and @O@ for the folder each
# program runs in and writes into (a scratch folder of its own, named alike for both, so
# that messages naming a file are alike too). That folder holds `loop`, a symbolic link
# to itself; @L@ stands for a name of 300 letters, longer than any file name may be.
set -uo pipefail
native=$(realpath "${1:?usage: $0 NATIVE_SKIRMISH_SIM WEB_SKIRMISH_SIM_JS}")
web=$(realpath "${2:?usage: $0 NATIVE_SKIRMISH_SIM WEB_SKIRMISH_SIM_JS}")
here=$(cd "$(dirname "$0")" && pwd)
node=${NODE:-node}

cases=(
    "--input @S@/keys.txt --turns 220 --trace @O@/trace.jsonl"
    "--input @S@/joystick.txt --turns 220 --trace @O@/trace.jsonl --screenshot 100:@O@/joystick.bmp"
    "--input @S@/alt_enter.txt --turns 260 --trace @O@/trace.jsonl --screenshot 60:@O@/full.bmp --screenshot 200:@O@/window.bmp"
    "--input @S@/focus.txt --turns 200 --trace @O@/trace.jsonl"
    "--input @S@/resize.txt --turns 300 --trace @O@/trace.jsonl --screenshot 250:@O@/small.bmp"
    "--input @S@/mixed.txt --turns 600 --trace -"
    "--input @S@/escape.txt --turns 10 --trace -"
    "--input @S@/escape_full_screen.txt --turns 100 --trace -"
    "--input @S@/lost.txt --turns 400 --trace -"
    "--random-input 3 --turns 5000 --trace @O@/trace.jsonl --screenshot 1052:@O@/won.bmp"
    "--random-input 7 --turns 1500 --trace @O@/trace.jsonl"
    "--random-input 11 --restart --frames 6000 --trace @O@/trace.jsonl"
    "--fullscreen --turns 50 --trace - --screenshot 50:@O@/full.bmp"
    "--client 500x300 --input @S@/keys.txt --turns 120 --trace -"
    "--turns 5 --trace -"
    "--frames 3 --trace -"
    "--help"
    "--version"
    "--turns ten"
    "--no-such-option"
    "--input @S@/no-such-script.txt --turns 10"
    "--input @S@/bad.txt --turns 10 --trace -"
    "--turns 3 --screenshot 2:@O@/no/such/folder/shot.bmp"
    "--turns 3 --trace @O@/no/such/folder/trace.jsonl"
    "--client 16384x16384 --frames 1 --trace -"
    "--input @S@/size_largest.txt --frames 5 --trace @O@/trace.jsonl --screenshot 5:@O@/back.bmp"
    "--input @O@/@L@ --turns 3"
    "--turns 3 --trace @O@/@L@"
    "--turns 3 --screenshot 2:@O@/@L@"
)
# Files only a POSIX system has: a symbolic link loop and a file that cannot be read or
# written (/proc/self/mem). A simulator for Windows (compared under Wine, with
# SKIRMISH_COMPARE_POSIX_FILES=0) meets neither.
if [[ ${SKIRMISH_COMPARE_POSIX_FILES:-1} != 0 ]]; then
    cases+=(
        "--input @O@/loop --turns 3"
        "--input @O@/loop/script.txt --turns 3"
        "--turns 3 --screenshot 2:@O@/loop"
        "--turns 3 --trace @O@/loop"
        "--input /proc/self/mem --turns 3"
        "--turns 3 --screenshot 2:/proc/self/mem"
    )
fi
long_name=$(printf 'a%.0s' {1..300})

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
for args in "${cases[@]}"; do
    for side in native web; do
        mkdir -p "$scratch/$side"
        rm -rf "${scratch:?}/$side"/*
        ln -s loop "$scratch/$side/loop"
        expanded=${args//@S@/$here/scripts}
        expanded=${expanded//@O@/.}
        expanded=${expanded//@L@/$long_name}
        read -r -a argv <<<"$expanded"
        if [[ $side == native ]]; then
            (cd "$scratch/$side" && "$native" "${argv[@]}") >"$scratch/$side.out" 2>"$scratch/$side.err"
        else
            # The simulator's own status 1 always comes with a message. Under Wine, on a busy
            # machine, a program now and then fails to start at all (status 1, nothing
            # written): such a run is made once more.
            for attempt in 1 2; do
                (cd "$scratch/$side" && "$node" "$web" "${argv[@]}") >"$scratch/$side.out" 2>"$scratch/$side.err"
                status=$?
                [[ $status == 1 && $attempt == 1 && ! -s $scratch/$side.out && ! -s $scratch/$side.err &&
                    -z $(cd "$scratch/$side" && find . -type f) ]] || break
            done
            (exit "$status")
        fi
        echo $? >"$scratch/$side.status"
    done
    problems=()
    for what in status out err; do
        cmp -s "$scratch/native.$what" "$scratch/web.$what" || problems+=("$what")
    done
    files_native=$(cd "$scratch/native" && find . -type f | sort)
    files_web=$(cd "$scratch/web" && find . -type f | sort)
    if [[ $files_native != "$files_web" ]]; then
        problems+=("written files: [${files_native//$'\n'/ }] against [${files_web//$'\n'/ }]")
    else
        while read -r file; do
            [[ -n $file ]] || continue
            cmp -s "$scratch/native/$file" "$scratch/web/$file" || problems+=("${file#./}")
        done <<<"$files_native"
    fi
    # Every case must have done something worth comparing.
    if [[ ! -s $scratch/native.out && ! -s $scratch/native.err && -z $files_native ]]; then
        problems+=("the native run printed and wrote nothing")
    fi
    if ((${#problems[@]})); then
        ((failed += 1))
        echo "DIFFERENT: skirmish-sim $args: ${problems[*]}"
        for what in status err; do
            echo "  native $what: $(head -c 300 "$scratch/native.$what")"
            echo "  web    $what: $(head -c 300 "$scratch/web.$what")"
        done
        diff <(head -c 2000 "$scratch/native.out") <(head -c 2000 "$scratch/web.out") | head -n 6
    else
        ((passed += 1))
        echo "same: skirmish-sim $args (status $(cat "$scratch/native.status"), $(wc -c <"$scratch/native.out") bytes out, $(echo "$files_native" | grep -c .) files)"
    fi
done
echo "$passed passed, $failed failed"
((failed == 0))
