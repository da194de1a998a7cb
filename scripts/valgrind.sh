#!/usr/bin/env bash
# Runs whole headless games (a while of play, the clock running out, the game over, the program
# taken down) under valgrind's memcheck; fails on any memory error or definite leak.
# Builds the test program game_memcheck in the test build (build/test) first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

need_packages "${BUILD_PACKAGES[@]}" "${UNIT_TEST_PACKAGES[@]}" valgrind
build="$root/build/test"
(cd "$root" && cmake --preset test >/dev/null)
cmake --build "$build" --target game_memcheck -j"$(nproc)"

exec valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite --error-exitcode=1 \
    "$build/tests/game_memcheck" --gtest_filter='SoakTest.AGame*'
