#!/usr/bin/env bash
# The layer check itself: it fails on an include upwards, on a system header a row does
# not name, and on a table that names a folder below the row; it passes a tree that
# keeps to its table. Each case is a small tree of its own in a temporary folder.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

table='## Layers

| Library (folder) | Holds | May include |
|---|---|---|
| `low` (`low/`) | the bottom | the standard library only |
| `mid` (`mid/`) | the middle | `low/`; `<SDL_surface.h>` |
| `top` (`top/`) | the top | `mid/`; `<SDL*>` |

## Next section
'
failed=0
# case name, expected status, then files as path=content
run_case() {
    local name=$1 expected=$2 tree=$scratch/$1
    shift 2
    mkdir -p "$tree/docs"
    printf '%s' "$table" >"$tree/docs/architecture.md"
    local file
    for file in "$@"; do
        mkdir -p "$tree/$(dirname "${file%%=*}")"
        printf '%s\n' "${file#*=}" >"$tree/${file%%=*}"
    done
    local status=0
    (cd "$tree" && "$check" "$tree") >"$tree.log" 2>&1 || status=$?
    if [[ $status != "$expected" ]]; then
        echo "case $name: status $status, expected $expected" >&2
        cat "$tree.log" >&2
        failed=1
    fi
}

run_case downwards 0 'top/a.cpp=#include "low/b.h"' 'mid/c.h=#include <SDL_surface.h>' 'top/d.cpp=#include <SDL_video.h>' \
    'low/e.cpp=#include "generated/f.h"'
run_case upwards 1 'low/b.h=#include "mid/c.h"'
run_case upwards_by_the_installed_spelling 1 'low/b.h=#include <skirmish/mid/c.h>'
run_case downwards_by_the_installed_spelling 0 'top/a.cpp=#include "skirmish/low/b.h"'
run_case sideways_system_header 1 'mid/c.cpp=#include <SDL_video.h>'
table=${table/'`mid/`; `<SDL*>`'/'`mid/` `later/`'}
run_case table_names_a_lower_row 1 'top/a.cpp=#include "mid/c.h"'
exit $failed
