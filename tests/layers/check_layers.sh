#!/usr/bin/env bash
# The layer check: every C++ source of a folder in the table of docs/architecture.md
# ("## Layers") includes only headers of its own folder, of the folders its row names
# (and, through them, of everything those may include), and only the system headers of
# SDL, X11 and Direct3D that its own row names. A folder a row names must be a row above
# it, so the table itself runs one way.
#   check_layers.sh [SOURCE_ROOT]     exit 0 when every include goes down, else 1
set -euo pipefail
set -f  # the header patterns are matched as globs, never expanded into file names
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
table=$root/docs/architecture.md

declare -a folders=()         # the rows, top of the table first
declare -A allowed=()         # folder -> " folder/ ... " it may include, closure included
declare -A system_headers=()  # folder -> " <SDL*> ... " patterns it may include itself
failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

# Each row: | name (`folder/`) | holds | may include |. The cells hold no '|'.
while IFS='|' read -r _ name _ may _; do
    [[ $name =~ \`([a-z_/-]+/)\`\) ]] || continue
    folder=${BASH_REMATCH[1]}
    own=" $folder "
    patterns=" "
    rest=$may
    while [[ $rest =~ \`([^\`]+)\`(.*) ]]; do
        token=${BASH_REMATCH[1]}
        rest=${BASH_REMATCH[2]}
        if [[ $token == \<* ]]; then
            patterns+="$token "
        elif [[ $token == */ ]]; then
            if [[ -z ${allowed[$token]+set} ]]; then
                fail "docs/architecture.md: $folder names $token, which is not a row above it"
                continue
            fi
            own+="${allowed[$token]} "
        fi
    done
    folders+=("$folder")
    allowed[$folder]=$own
    system_headers[$folder]=$patterns
done < <(sed -n '/^## Layers/,/^## /p' "$table")
((${#folders[@]} > 0)) || { echo "no layer table found in $table" >&2; exit 1; }

# found: the table's folder that holds `path` (the longest that is a prefix of it), or "".
folder_of() {
    local f
    found=""
    for f in "${folders[@]}"; do
        [[ $1 == "$f"* && ${#f} -gt ${#found} ]] && found=$f
    done
    return 0
}

# The sources, NUL-separated: git's list in a checkout, else every file but the builds'.
sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- '*.cpp' '*.h'
    else
        find . \( -path ./out -o -path ./build-web -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}

include_line='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
cd "$root"
while IFS= read -r line; do
    [[ $line =~ $include_line ]] || continue
    source=${BASH_REMATCH[1]}
    where="$source:${BASH_REMATCH[2]}"
    quoted=${BASH_REMATCH[3]}
    header=${BASH_REMATCH[4]}
    # The engine's headers go by their installed spelling, skirmish/<folder>/...
    if [[ $header == skirmish/* ]]; then
        header=${header#skirmish/}
        quoted='"'
    fi
    folder_of "$source"
    home=$found
    [[ -n $home ]] || continue
    if [[ $quoted == '"' ]]; then
        folder_of "$header"
        # Headers outside every row (generated ones, tests') are no layer's.
        [[ -z $found || ${allowed[$home]} == *" $found "* ]] && continue
        fail "$where: includes $header, of $found, which $home may not include"
    elif [[ $header == SDL* || $header == X11/* || $header == d3d* ]]; then
        permitted=0
        for pattern in ${system_headers[$home]}; do
            # shellcheck disable=SC2053  # the pattern is a glob on purpose
            [[ "<$header>" == $pattern ]] && permitted=1 && break
        done
        ((permitted)) || fail "$where: includes <$header>, which $home may not include"
    fi
done < <(sources | xargs -0 grep -n -E '^[[:space:]]*#[[:space:]]*include' /dev/null | sed 's#^\./##')

if ((failures)); then
    echo "$failures include(s) against the layers of docs/architecture.md" >&2
    exit 1
fi
echo "every include of ${#folders[@]} layers goes down"
