#!/usr/bin/env bash
# Builds Schlittenpost and runs its tests: every part unless parts are named.
#     scripts/test.sh [PART...]        (scripts/test.sh --help lists the parts)
# Starts an Xvfb of its own for the parts that need a display and stops it at the end. Works
# from a clean clone on Debian 12; a build that fails ends it at once, a test that fails makes
# it exit non-zero after the parts that remain.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/test-web.sh"
source "$root/scripts/lib/test-windows.sh"
source "$root/scripts/lib/test-release.sh"

PARTS=(format unit asan valgrind e2e web windows release)
NATIVE_PARTS=(unit asan valgrind e2e)

usage() {
    cat <<'USAGE'
usage: scripts/test.sh [PART...]     no part: all of them, in this order, as CI runs it

  format    every C++ and C file of the tree as .clang-format wants it (Debian's clang-format 14),
            every JavaScript file as .prettierrc.json wants it (prettier, pinned in tests/web),
            and the folders including one another one way (scripts/include-order.sh)
  unit      the unit tests through CTest (build/test/), also on SDL's OpenGL renderer
  asan      the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan/)
  valgrind  a whole headless game under valgrind's memcheck
  e2e       the end-to-end tests: the real program in a real window under Xvfb and on Wayland
  web       the browser build: the unit tests under node, the page in chromium, firefox, WebKit
  windows   the Windows build: the .exe's imports, unit and end-to-end tests under Wine
  release   scripts/release.sh twice, in two clones of the commit: the same bytes both times;
            the source tarball built offline in a clean chroot, piuparts on the .deb
  native    unit, asan, valgrind and e2e
USAGE
}

jobs="$(nproc)"
failed=0
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }' EXIT

section() { printf '\n=== %s ===\n' "$1"; }

# Starts the script's Xvfb the first time a part needs a display.
need_display() {
    [ -z "$xvfb_pid" ] || return 0
    need_packages xvfb x11-utils
    start_xvfb || exit 1
    export DISPLAY="$display"
}

build_test_preset() {
    need_packages "${BUILD_PACKAGES[@]}" "${UNIT_TEST_PACKAGES[@]}" libbenchmark-dev libx11-dev
    cmake --preset test >/dev/null
    cmake --build --preset test -j"$jobs"
}

# The tree's own C++ and C files, as git knows them; clang-format names each line that differs
# from .clang-format. Its JavaScript likewise; prettier names each file that differs from
# .prettierrc.json. Nothing is rewritten: `clang-format -i FILE...` and
# `tests/web/node_modules/.bin/prettier --write FILE...` do that.
part_format() {
    section "The format of every C++ and C file"
    need_packages clang-format
    git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror || failed=1
    section "The format of every JavaScript file"
    need_js_formatter
    git ls-files -z '*.js' '*.mjs' | xargs -0 tests/web/node_modules/.bin/prettier --check || failed=1
    section "The folders' includes, one way"
    "$root/scripts/include-order.sh" || failed=1
}

part_unit() {
    section "Unit tests"
    build_test_preset
    # The drawing tests also run on SDL's OpenGL renderer, which needs a display.
    need_display
    ctest --preset unit -j"$jobs" || failed=1
}

part_asan() {
    section "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    need_packages "${BUILD_PACKAGES[@]}" "${UNIT_TEST_PACKAGES[@]}"
    need_display
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$jobs"
    ctest --preset asan -j"$jobs" || failed=1
}

part_valgrind() {
    section "A whole headless game under valgrind's memcheck"
    "$root/scripts/valgrind.sh" || failed=1
}

part_e2e() {
    section "End-to-end tests in a real window"
    build_test_preset
    # The window's tests of its sizes: a window manager for full screen under X, and a headless
    # Wayland compositor with its tools for pictures, keys and its tree of windows.
    need_packages xdotool imagemagick desktop-file-utils appstream lintian man-db openbox \
        sway grim wtype jq
    need_display
    ctest --preset e2e || failed=1
}

part_web() {
    section "The browser build: unit tests under node, the page in chromium, firefox and WebKit"
    test_web
}

part_windows() {
    section "The Windows build: unit and end-to-end tests under Wine"
    test_windows
}

part_release() {
    section "Releases: the same bytes twice; the source built offline; piuparts"
    test_release
}

chosen=()
for name in "$@"; do
    case "$name" in
        -h | --help) usage; exit 0 ;;
        native) chosen+=("${NATIVE_PARTS[@]}") ;;
        *)
            if printf '%s\n' "${PARTS[@]}" | grep -qx -- "$name"; then
                chosen+=("$name")
            else
                echo "scripts/test.sh: no part named '$name'" >&2
                usage >&2
                exit 2
            fi
            ;;
    esac
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${PARTS[@]}")

cd "$root"
for part in "${chosen[@]}"; do
    "part_$part"
done
exit "$failed"
