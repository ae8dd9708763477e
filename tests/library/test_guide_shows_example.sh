#!/usr/bin/env bash
# The guide's first program is the example that the tests build and run: the code block
# after "## The shortest program" in docs/engine.md is examples/first_sprite/main.cpp.
#   test_guide_shows_example.sh SOURCE_DIR
set -euo pipefail
source=$1
shown=$(awk '/^## The shortest program/ { section = 1 } section && /^```cpp$/ { inside = 1; next }
             inside && /^```$/ { exit } inside { print }' "$source/docs/engine.md")
if [[ $shown != "$(cat "$source/examples/first_sprite/main.cpp")" ]]; then
    diff <(printf '%s\n' "$shown") "$source/examples/first_sprite/main.cpp" >&2 || true
    echo "FAIL: docs/engine.md does not show examples/first_sprite/main.cpp as it is" >&2
    exit 1
fi
