#!/usr/bin/env bash
# Builds the tree as a distribution's packager does, with only the declared build dependencies
# installed (scripts/lib/packages.sh: BUILD_PACKAGES, UNIT_TEST_PACKAGES) and nothing fetched:
#     scripts/build-from-source.sh OUT
#   1. the unit tests, configured as a packager does, with CMake's own options and no preset
#      (PACKAGER_OPTIONS), in build/packager/: the tests that need a display or the PNG test
#      data skip;
#   2. the .deb: cmake --preset release-linux and its build, copied into OUT;
#   3. cmake --install into OUT/dest-usr with the prefix /usr, whose files must be the .deb's,
#      with the same modes and links, and into OUT/dest-opt-sp with the prefix /opt/sp;
#   4. each installed game started headless (SDL's dummy video driver) from another folder: it
#      must find its pictures, play a second and end with status 0 on SIGTERM.
# scripts/build-offline.sh runs it in a clean Debian chroot without network. Installs nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$(mkdir -p "$1" && cd "$1" && pwd)"
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
PREFIXES=(/usr /opt/sp)
# Loading the pictures and opening the window, on a loaded machine; then a while of play.
START_SECONDS=60
PLAY_SECONDS=1
RELEASE_BUILD="$root/build/release-linux"
PACKAGER_BUILD="$root/build/packager"
# The benchmarks are on by default and need Google Benchmark, which is no build dependency.
PACKAGER_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
    -DSCHLITTENPOST_BENCH=OFF)

fail() {
    echo "FAIL: $*"
    exit 1
}

step() { printf -- '--- %s\n' "$1"; }

# A prefix as part of a file name: /opt/sp gives -opt-sp.
folder_name() { tr / - <<<"$1"; }

# Runs a command with its output in OUT/NAME.log; on failure shows the log's end.
logged() {
    local name="$1"
    shift
    "$@" >"$OUT/$name.log" 2>&1 || fail "$* did not succeed; the end of $OUT/$name.log:
$(tail -n 25 "$OUT/$name.log")"
}

unit_tests() {
    step "unit tests (cmake ${PACKAGER_OPTIONS[*]})"
    logged configure-packager cmake -S "$root" -B "$PACKAGER_BUILD" "${PACKAGER_OPTIONS[@]}"
    logged build-packager cmake --build "$PACKAGER_BUILD" -j "$JOBS"
    logged unit ctest --test-dir "$PACKAGER_BUILD" -L unit -j "$JOBS" --output-on-failure
    grep -E 'tests passed|tests failed' "$OUT/unit.log"
    echo "skipped: $(grep -c '(Skipped)$' "$OUT/unit.log" || true)" \
        "(no display: the opengl/ drawing tests; no test data: the PngSuite and crasher files)"
}

debian_package() {
    step "the .deb (preset release-linux)"
    logged configure-release cmake --preset release-linux -DCMAKE_INSTALL_PREFIX=/usr
    logged build-release cmake --build --preset release-linux -j "$JOBS"
    cp "$RELEASE_BUILD"/schlittenpost_*.deb "$OUT/"
}

# The entries of a tree or package, one "MODE PATH[ -> TARGET]" a line, sorted.
tree_entries() {
    (cd "$1" && find . -mindepth 1 \( -type l -printf '%M %p -> %l\n' \) -o -printf '%M %p\n') |
        LC_ALL=C sort
}
package_entries() {
    dpkg-deb -c "$1" | awk '$6 != "./" { $2 = $3 = $4 = $5 = ""; print }' |
        sed -E 's/^([^ ]+) +/\1 /; s|/$||' | LC_ALL=C sort
}

install_into() {
    local prefix="$1" dest="$2" name
    name="$(folder_name "$prefix")"
    logged "configure$name" cmake -DCMAKE_INSTALL_PREFIX="$prefix" "$RELEASE_BUILD"
    rm -rf "$dest"
    logged "install$name" env DESTDIR="$dest" cmake --install "$RELEASE_BUILD"
}

check_like_package() {
    local dest="$1" deb
    deb="$(echo "$OUT"/schlittenpost_*.deb)"
    diff -u <(package_entries "$deb") <(tree_entries "$dest") >"$OUT/install.diff" ||
        fail "cmake --install with the prefix /usr does not give the .deb's files (- the .deb's,
+ the install's):
$(tail -n +3 "$OUT/install.diff")"
    echo "the install under /usr holds the .deb's $(tree_entries "$dest" | wc -l) entries," \
        "modes and links"
}

# Starts the game of the folder PREFIX installed under DEST headless and away from its folder.
# Its measuring log shows the first frame at once (the rest when it ends): from then on it plays
# PLAY_SECONDS, is ended with SIGTERM and must end with status 0 having shown more frames.
play_installed() {
    local dest="$1" prefix="$2" game frames="$OUT/frames$(folder_name "$2").log" pid status=0
    game="$dest$prefix/games/schlittenpost"
    [ -x "$game" ] || fail "no program at $prefix/games/schlittenpost"
    : >"$frames"
    (cd / && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SCHLITTENPOST_NO_DIALOG=1 \
        SCHLITTENPOST_BENCH_LOG="$frames" "$game") >"$OUT/game.log" 2>&1 &
    pid=$!
    local deadline=$((SECONDS + START_SECONDS))
    while kill -0 "$pid" 2>/dev/null && [ ! -s "$frames" ] && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
    done
    [ -s "$frames" ] && kill -0 "$pid" 2>/dev/null && sleep "$PLAY_SECONDS"
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    [ "$(wc -l <"$frames")" -gt 1 ] ||
        fail "the game installed under $prefix did not play: it showed $(wc -l <"$frames")" \
            "frames and ended with status $status: $(cat "$OUT/game.log")"
    [ "$status" -eq 0 ] || fail "the game installed under $prefix ended with status $status"
    echo "the game installed under $prefix played $(wc -l <"$frames") frames headless and ended" \
        "with status 0"
}

cd "$root"
unit_tests
debian_package
for prefix in "${PREFIXES[@]}"; do
    step "installed with the prefix $prefix"
    dest="$OUT/dest$(folder_name "$prefix")"
    install_into "$prefix" "$dest"
    [ "$prefix" != /usr ] || check_like_package "$dest"
    play_installed "$dest" "$prefix"
done
echo "PASS"
