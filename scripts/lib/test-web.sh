#!/usr/bin/env bash
# The browser build's tests: the unit tests built for WebAssembly and run by node, then the page
# in Debian's headless chromium driven by playwright-core (each test serves the site on 127.0.0.1
# itself and closes its browser). Installs what it needs; exits non-zero on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/web-env.sh"
source "$root/scripts/lib/web-deps.sh"

printf '\n=== %s ===\n' "The browser build: unit tests under node, the page in headless chromium"
need_web_packages
need_packages chromium
cd "$root"
# playwright-core as pinned in package-lock.json; it drives the system's chromium, downloads none.
(cd tests/web && npm ci --no-audit --no-fund --silent)
build_web_deps "$root/build/web/deps"  # the web preset's folder
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
