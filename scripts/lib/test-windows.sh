#!/usr/bin/env bash
# The Windows build's tests: builds the .exe, the zip and the unit tests with mingw-w64 (see
# scripts/windows.sh), checks the .exe's imports, runs the unit tests under Wine and then the
# end-to-end tests under Wine in an Xvfb of its own. The Wine session is started and stopped by
# CTest's fixtures. Exits non-zero on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/windows-deps.sh"

need_packages "${WINDOWS_PACKAGES[@]}" wine wine64 xvfb x11-utils xdotool libx11-dev
build_windows_deps "$root"
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows
# The close-request test sends the X11 request a window manager's close button sends.
mkdir -p build/windows/host-tools
cc -O1 -Wall -Wextra -Werror tests/tools/send_close.c -lX11 -o build/windows/host-tools/send_close
# The end-to-end tests look at the window with tests/tools/look, also built for the build machine.
cc -O1 -Wall -Wextra -Werror tests/tools/look.c -lX11 -o build/windows/host-tools/look

xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }' EXIT
start_xvfb || exit 1
export DISPLAY="$display"

failed=0
ctest --preset windows -L unit || failed=1
# One game at a time: the end-to-end tests type into the window that has the focus.
ctest --preset windows -L e2e -j1 || failed=1
exit "$failed"
