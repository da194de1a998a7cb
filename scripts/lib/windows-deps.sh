# Cross-builds SDL2, libpng and zlib as static libraries for 64-bit Windows from Debian's own
# source packages, into build/windows/deps/prefix, once: each library leaves a stamp and is not
# built again. Sourced by scripts/windows.sh and scripts/lib/test-windows.sh (after packages.sh).
WINDOWS_PACKAGES=(build-essential cmake dpkg-dev g++-mingw-w64-x86-64-posix mingw-w64-tools
    imagemagick googletest psmisc)

# The source packages of the bookworm release the game is built against.
WINDOWS_SOURCES=(zlib/bookworm libpng1.6/bookworm libsdl2/bookworm)

# SDL's parts the game does not use; left out they cost neither build time nor size.
SDL_UNUSED=(AUDIO JOYSTICK HAPTIC HIDAPI SENSOR POWER VULKAN)

wait_for_apt() {
    command -v fuser >/dev/null || return 0
    while fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; do sleep 5; done
}

# deb-src twins of the machine's own Debian entries (the main archive only, not security or
# third-party ones), so the sources come from the mirror this machine already trusts.
SOURCES_FILE=/etc/apt/sources.list.d/schlittenpost-deb-src.sources

write_deb_src_entries() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    {
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            # deb822: copy the stanzas of the main archive with their type turned into deb-src.
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*deb/ && !/security/ {
                     sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
                /etc/apt/sources.list.d/debian.sources
        fi
        if [ -f /etc/apt/sources.list ]; then
            # One-line format: the same lines as deb822 stanzas.
            awk '$1 == "deb" && $0 !~ /security/ {
                     i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                     comps = ""; for (j = i + 2; j <= NF; j++) comps = comps " " $j
                     printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n\n", $i, $(i+1), comps }' \
                /etc/apt/sources.list
        fi
    } | $sudo tee "$SOURCES_FILE" >/dev/null
}

remove_deb_src_entries() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    [ -f "$SOURCES_FILE" ] || return 0
    $sudo rm -f "$SOURCES_FILE"
    wait_for_apt
    $sudo apt-get update -qq || true
}

fetch_sources() {
    local dir="$1"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local status=0
    write_deb_src_entries
    wait_for_apt
    mkdir -p "$dir"
    { $sudo apt-get update -qq && (cd "$dir" && apt-get source -qq "${WINDOWS_SOURCES[@]}"); } ||
        status=$?
    remove_deb_src_entries
    return "$status"
}

# Prints the one folder apt-get source unpacked for a source package name.
source_folder() {
    local dir="$1" name="$2"
    find "$dir" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n 1
}

build_zlib() {
    local src="$1" prefix="$2"
    # zlib's CMake build wants a win32/ folder that Debian's tarball lacks; its configure does not.
    (cd "$src" && CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
        AR=x86_64-w64-mingw32-ar RANLIB=x86_64-w64-mingw32-ranlib \
        ./configure --static --prefix="$prefix" >/dev/null &&
        make -j"$WINDOWS_JOBS" libz.a >/dev/null && make install >/dev/null)
}

build_with_cmake() {
    local src="$1" prefix="$2" toolchain="$3"
    shift 3
    cmake -S "$src" -B "$src/build-win" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DSCHLITTENPOST_WINDOWS_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null &&
        cmake --build "$src/build-win" -j"$WINDOWS_JOBS" >/dev/null &&
        cmake --install "$src/build-win" >/dev/null
}

build_libpng() {
    build_with_cmake "$1" "$2" "$3" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

build_sdl2() {
    local flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
    local part
    for part in "${SDL_UNUSED[@]}"; do flags+=("-DSDL_$part=OFF"); done
    build_with_cmake "$1" "$2" "$3" "${flags[@]}"
}

# Builds whatever of the three is missing from build/windows/deps/prefix.
build_windows_deps() {
    local root="$1"
    local deps="$root/build/windows/deps"
    local prefix="$deps/prefix"
    local toolchain="$root/cmake/mingw-w64-x86_64.cmake"
    WINDOWS_JOBS="${WINDOWS_JOBS:-$(nproc)}"
    if [ -f "$deps/zlib.done" ] && [ -f "$deps/libpng.done" ] && [ -f "$deps/sdl2.done" ]; then
        return 0
    fi
    local sources="$deps/sources"
    rm -rf "$sources"
    echo "Fetching the Debian sources of zlib, libpng and SDL2"
    fetch_sources "$sources" || return 1
    mkdir -p "$prefix"
    if [ ! -f "$deps/zlib.done" ]; then
        echo "Cross-building zlib"
        build_zlib "$(source_folder "$sources" zlib)" "$prefix" && touch "$deps/zlib.done" || return 1
    fi
    if [ ! -f "$deps/libpng.done" ]; then
        echo "Cross-building libpng"
        build_libpng "$(source_folder "$sources" libpng1.6)" "$prefix" "$toolchain" &&
            touch "$deps/libpng.done" || return 1
    fi
    if [ ! -f "$deps/sdl2.done" ]; then
        echo "Cross-building SDL2"
        build_sdl2 "$(source_folder "$sources" libsdl2)" "$prefix" "$toolchain" &&
            touch "$deps/sdl2.done" || return 1
    fi
    rm -rf "$sources"
}
