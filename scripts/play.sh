#!/usr/bin/env bash
# Builds Schlittenpost and starts it. Works from a clean clone on Debian 12.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

need_packages "${BUILD_PACKAGES[@]}"
cd "$root"
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)"
exec "$root/build/play/schlittenpost"
