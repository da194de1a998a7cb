#!/usr/bin/env bash
# Builds Schlittenpost for the browser and serves it on this machine only:
#   scripts/web.sh [PORT]    (port 8000 unless given)
# then open the address it prints. build/web/site/ is the whole site, ready for any static host.
# Works from a clean clone on Debian 12: installs the packages it needs, builds SDL2, libpng and
# zlib for WebAssembly from Debian's sources once (a few minutes; scripts/deps.sh), then the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

port="${1:-8000}"
need_web_packages
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web --target schlittenpost
site="$root/build/web/site"
echo
echo "Schlittenpost: http://127.0.0.1:$port/   (Ctrl+C stops the server)"
exec node "$root/scripts/serve-web.mjs" "$site" "$port"
