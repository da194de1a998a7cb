#!/usr/bin/env bash
# Figures of the web build (bench/web/steps.mjs): the whole browser's CPU per step, steps in 60 s
# and the time from navigation to the first frame in headless chromium, for the game beside a
# bare page that only hands frames to a canvas (bench/web/floor.html), also from a worker as the
# game's page does, BENCH_RUNS (3) runs each of BENCH_SECONDS (60), with medians; and the
# bytes of a first visit's files as the server sends them gzip-compressed. BENCH_BUILD=1 first
# times a build from nothing (dependencies included, in a cache of its own) and a rebuild after
# one source changes. Figures, not a test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

need_browser_driver
cd "$root"

seconds_of() {
    local start
    start="$(date +%s%N)"
    "$@" >/dev/null
    echo $((($(date +%s%N) - start) / 1000000000))
}

if [ "${BENCH_BUILD:-0}" = 1 ]; then
    fresh="$(mktemp -d)"
    trap 'rm -rf "$fresh"' EXIT
    configure_and_build() {
        SCHLITTENPOST_DEPS_CACHE="$fresh/deps" cmake -S "$root" -B "$fresh/build" \
            --toolchain "$root/cmake/web-toolchain.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DSCHLITTENPOST_TESTS=OFF -DSCHLITTENPOST_BENCH=OFF
        cmake --build "$fresh/build" -j2 --target schlittenpost
    }
    echo "build from nothing (dependencies included): $(seconds_of configure_and_build) s"
    # Without its object file one source is compiled again, as after an edit; the source
    # itself stays untouched.
    rm "$fresh/build/CMakeFiles/schlittenpost_core.dir/shell/screen.cpp.o"
    echo "rebuild after one source changed: $(seconds_of cmake --build "$fresh/build" -j2 --target schlittenpost) s"
fi

cmake --preset web >/dev/null
cmake --build --preset web --target schlittenpost >/dev/null
# The floor's page, with the window's size, is made by the configure.
node bench/web/steps.mjs "$root/build/web/site" "$root/build/web/floor" "${BENCH_RUNS:-3}" "${BENCH_SECONDS:-60}"
