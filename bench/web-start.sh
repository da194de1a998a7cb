#!/usr/bin/env bash
# Figures of the web build's first seconds on a phone (bench/web/start.mjs): Lighthouse 11 from
# npm in Debian's chromium with its mobile profile (simulated slow 4G, 4x slower CPU), the main
# thread's longest tasks unthrottled, and what a second visit fetches; BENCH_RUNS (3) runs each,
# with medians. Lighthouse's runs alternate with runs on a page of one line of text, the least
# any page gets on this machine at that moment. Lighthouse is installed in bench/web/ only, from
# its own lock file. Figures, not a test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

need_browser_driver
cd "$root"
(cd bench/web && npm ci --no-audit --no-fund --silent)

cmake --preset web >/dev/null
cmake --build --preset web --target schlittenpost >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web/start.mjs "$root/build/web/site" "${BENCH_RUNS:-3}"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
