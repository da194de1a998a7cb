#!/usr/bin/env bash
# Builds Schlittenpost for 64-bit Windows: build/windows/schlittenpost-windows.zip holds one
# folder with schlittenpost.exe, its pictures in media/, the licence and a short readme. The .exe
# needs no DLLs beyond Windows' own. Cross-built here with Debian's mingw-w64; SDL2, libpng and
# zlib are built once from Debian's source packages (scripts/deps.sh) and kept in the user's
# cache. Works from a clean clone on Debian 12.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

need_packages "${WINDOWS_PACKAGES[@]}"
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target windows_zip
zip="$root/build/windows/schlittenpost-windows.zip"
echo "windows: $zip ($(stat -c %s "$zip") bytes)"
