# Builds SDL2, libpng, zlib and GoogleTest for WebAssembly from Debian's own sources, once, into
# a cache in the web build folder. Emscripten's ports would download their sources from the
# internet; Debian's emscripten has none of them. `build_web_deps FOLDER` leaves FOLDER/prefix
# with include/, lib/ and lib/pkgconfig/ and returns at once when that is already complete.
# Sourced by the project's scripts after web-env.sh; run directly (the web toolchain file does),
# it builds into the folder given.

WEB_DEPS_VERSION="sdl2-2.26.5 libpng1.6 zlib gtest 2"
WEB_DEPS_SOURCES=(libsdl2/bookworm libpng1.6/bookworm zlib/bookworm)
WEB_DEPS_CFLAGS=(-O2 -DNDEBUG)

# Fetches the source packages through a private apt configuration: deb-src entries derived from
# the machine's own sources, a private list folder, nothing left behind in /etc/apt.
fetch_web_sources() {
    local into="$1"
    local apt="$into/apt"
    rm -rf "$apt"
    mkdir -p "$apt/lists/partial" "$apt/parts"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt/parts/$(basename "$file")"
    done
    local options=(-q -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "APT::Sandbox::User=root")
    apt-get "${options[@]}" update >/dev/null
    (cd "$into" && apt-get "${options[@]}" source "${WEB_DEPS_SOURCES[@]}" >/dev/null)
    rm -rf "$apt"
}

# Compiles every named source into OBJECTS_DIR (two at a time: the machine is shared) and
# archives them into LIBRARY. Extra emcc flags follow a "--".
compile_web_library() {
    local library="$1" objects="$2"
    shift 2
    local sources=() flags=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do sources+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    flags=("$@")
    rm -rf "$objects"
    mkdir -p "$objects"
    printf '%s\n' "${sources[@]}" |
        OBJECTS="$objects" xargs -P2 -I{} sh -c \
            'out="$OBJECTS/$(echo "$0" | tr / _).o"; exec "$@" -c "$0" -o "$out"' \
            {} "${flags[@]}"
    rm -f "$library"
    emar rcs "$library" "$objects"/*.o
}

build_web_zlib() {
    local src="$1" prefix="$2" work="$3"
    local sources=()
    local name
    for name in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        sources+=("$src/$name.c")
    done
    compile_web_library "$prefix/lib/libz.a" "$work/zlib" "${sources[@]}" -- \
        emcc "${WEB_DEPS_CFLAGS[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
    write_pc "$prefix" zlib "$(sed -nE 's/^#define ZLIB_VERSION "(.*)"/\1/p' "$src/zlib.h")" "-lz" ""
}

build_web_libpng() {
    local src="$1" prefix="$2" work="$3"
    cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
    local sources=()
    local name
    for name in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset \
        pngtrans pngwio pngwrite pngwtran pngwutil; do
        sources+=("$src/$name.c")
    done
    compile_web_library "$prefix/lib/libpng16.a" "$work/libpng" "${sources[@]}" -- \
        emcc "${WEB_DEPS_CFLAGS[@]}" -I"$prefix/include"
    cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
    local version
    version="$(sed -nE 's/^#define PNG_LIBPNG_VER_STRING "(.*)"/\1/p' "$src/png.h")"
    write_pc "$prefix" libpng "$version" "-lpng16" "zlib"
}

# SDL's own CMake configure takes minutes under emcc; its source list for the browser is short:
# the portable core plus the drivers its SDL_config_emscripten.h turns on.
build_web_sdl2() {
    local src="$1" prefix="$2" work="$3"
    local folders=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events
        file filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten
        joystick/virtual libm loadso/dlopen locale locale/emscripten misc misc/emscripten power
        power/emscripten render render/opengles2 render/software sensor sensor/dummy stdlib
        thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb)
    local sources=()
    local folder
    for folder in "${folders[@]}"; do
        sources+=("$src/src/$folder"/*.c)
    done
    compile_web_library "$prefix/lib/libSDL2.a" "$work/sdl2" "${sources[@]}" -- \
        emcc "${WEB_DEPS_CFLAGS[@]}" -I"$src/include" -I"$src/src" -Wno-everything
    mkdir -p "$prefix/include/SDL2"
    cp "$src"/include/*.h "$prefix/include/SDL2/"
    local version
    version="$(sed -nE 's/^#define SDL_(MAJOR_VERSION|MINOR_VERSION|PATCHLEVEL)[[:space:]]+([0-9]+).*/\2/p' \
        "$src/include/SDL_version.h" | paste -sd.)"
    write_pc "$prefix" sdl2 "$version" "-lSDL2" "" "-I\${includedir}/SDL2"
}

# GoogleTest from Debian's /usr/src/googletest, for the unit tests built for wasm.
build_web_gtest() {
    local prefix="$1" work="$2"
    local src=/usr/src/googletest/googletest
    compile_web_library "$prefix/lib/libgtest.a" "$work/gtest" "$src/src/gtest-all.cc" -- \
        em++ "${WEB_DEPS_CFLAGS[@]}" -std=c++17 -fexceptions -I"$src/include" -I"$src"
    compile_web_library "$prefix/lib/libgtest_main.a" "$work/gtest_main" \
        "$src/src/gtest_main.cc" -- em++ "${WEB_DEPS_CFLAGS[@]}" -std=c++17 -I"$src/include"
    cp -r "$src/include/gtest" "$prefix/include/"
}

# A pkg-config file whose paths are relative to itself, so the cache can move.
write_pc() {
    local prefix="$1" name="$2" version="$3" libs="$4" requires="$5" cflags="${6:-}"
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=\${pcfiledir}/../..
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: $name
Description: $name built for WebAssembly
Version: $version
Requires: $requires
Cflags: -I\${includedir} $cflags
Libs: -L\${libdir} $libs
EOF
}

build_web_deps() {
    local folder="$1"
    local prefix="$folder/prefix"
    local stamp="$prefix/complete"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$WEB_DEPS_VERSION" ]; then return 0; fi
    echo "Building SDL2, libpng, zlib and GoogleTest for WebAssembly (once; cached in $folder)"
    rm -rf "$folder"
    mkdir -p "$folder/src" "$folder/work" "$prefix/include" "$prefix/lib/pkgconfig"
    fetch_web_sources "$folder/src"
    build_web_zlib "$(echo "$folder"/src/zlib-*/)" "$prefix" "$folder/work"
    build_web_libpng "$(echo "$folder"/src/libpng1.6-*/)" "$prefix" "$folder/work"
    build_web_sdl2 "$(echo "$folder"/src/libsdl2-*/)" "$prefix" "$folder/work"
    build_web_gtest "$prefix" "$folder/work"
    rm -rf "$folder/work"
    echo "$WEB_DEPS_VERSION" >"$stamp"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    source "$(dirname "${BASH_SOURCE[0]}")/web-env.sh"
    build_web_deps "$1"
fi
