#!/usr/bin/env bash
# Builds Schlittenpost and starts it. Works from a clean clone on Debian 12.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

need_packages "${BUILD_PACKAGES[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCHLITTENPOST_TESTS=OFF -DSCHLITTENPOST_BENCH=OFF >/dev/null
cmake --build "$root/build" --target schlittenpost -j"$(nproc)"
exec "$root/build/schlittenpost"
