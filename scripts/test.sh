#!/usr/bin/env bash
# Builds Schlittenpost and runs every test: the unit tests, the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, a whole headless game under valgrind's memcheck, then the
# end-to-end tests in a real window under an Xvfb that this script starts and stops. Works from a
# clean clone on Debian 12; exits non-zero on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/xvfb.sh"

need_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libx11-dev \
    xvfb x11-utils xdotool imagemagick desktop-file-utils appstream valgrind
jobs="$(nproc)"
failed=0

section() { printf '\n=== %s ===\n' "$1"; }

cd "$root"
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }' EXIT
# The drawing tests also run on SDL's OpenGL renderer, which needs a display.
start_xvfb || exit 1
export DISPLAY="$display"

section "Unit tests"
cmake --preset test >/dev/null
cmake --build --preset test -j"$jobs"
ctest --preset unit -j"$jobs" || failed=1

section "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" || failed=1

section "A whole headless game under valgrind's memcheck"
"$root/scripts/valgrind.sh" || failed=1

section "End-to-end tests in a real window"
ctest --preset e2e || failed=1

"$root/scripts/lib/test-web.sh" || failed=1

section "The Windows build: unit and end-to-end tests under Wine"
"$root/scripts/lib/test-windows.sh" || failed=1

exit "$failed"
