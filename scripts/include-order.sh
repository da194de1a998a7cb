#!/usr/bin/env bash
# Checks that the folders of the tree include one another one way only:
#     scripts/include-order.sh
# A C++ or C file that git knows may include a file of its own folder or of a folder below its
# own in LAYERS, never one of a folder above it or beside it in the same layer. A folder is the
# longest one of LAYERS that holds the file (tests/web/ is tests). Names each include that breaks
# the order and then exits with 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# From the top down. The tools above the game; the game's folders, shell on world on effects on
# the scene's size; the platform's targets on what the desktops share, on the game's contract
# (platform/platform.h and its neighbours), on the services: what the game calls (Graphics, Input)
# on the display, on what it feeds and draws (the key state, pictures), on time.
LAYERS=(
    "bench fuzz"
    tests
    shell
    world
    effects
    scene
    "platform/x11 platform/windows platform/web"
    platform/desktop
    platform
    "platform/drawing platform/input"
    platform/display
    "platform/keys platform/pictures"
    platform/time
)

declare -A layer_of=()
for index in "${!LAYERS[@]}"; do
    for folder in ${LAYERS[$index]}; do layer_of[$folder]=$index; done
done

# The declared folder that holds PATH, the longest one; empty when none does.
folder_of() {
    local folder
    folder="$(dirname "$1")"
    while [ "$folder" != . ]; do
        [ -z "${layer_of[$folder]+set}" ] || { echo "$folder"; return; }
        folder="$(dirname "$folder")"
    done
}

failed=0
complain() {
    echo "$1" >&2
    failed=1
}

cd "$root"
while IFS= read -r -d '' file; do
    from="$(folder_of "$file")"
    [ -n "$from" ] || { complain "$file: its folder has no place in LAYERS"; continue; }
    while IFS=: read -r line included; do
        to="$(folder_of "$included")"
        [ -n "$to" ] || { complain "$file:$line: includes $included, of no folder in LAYERS"; continue; }
        [ "$to" != "$from" ] || continue
        [ "${layer_of[$to]}" -le "${layer_of[$from]}" ] || continue
        if [ "${layer_of[$to]}" -eq "${layer_of[$from]}" ]; then
            complain "$file:$line: includes $included: $to is beside $from"
        else
            complain "$file:$line: includes $included: $to is above $from"
        fi
    done < <(awk -F'"' '/^#include "/ { print FNR ":" $2 }' "$file")
done < <(git ls-files -z '*.cpp' '*.h' '*.c')
exit "$failed"
