#!/usr/bin/env bash
# Builds the libraries a cross build links, once, and prints the folder that holds them:
#     scripts/deps.sh web|windows
# SDL2, libpng, zlib and GoogleTest for WebAssembly (Debian's emscripten) or as static libraries
# for 64-bit Windows (Debian's mingw-w64). The sources are Debian bookworm's source packages, of
# the versions named below; GoogleTest is Debian's /usr/src/googletest.
#
# They are kept per user, outside any clone, in
#     ${SCHLITTENPOST_DEPS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/schlittenpost/deps}/TARGET-KEY/
# where KEY is a hash of the compiler's and the sources' versions and of the recipe: a second
# clone finds them there, and a changed recipe or version builds a folder of its own. The
# toolchain files run this script while CMake configures; progress goes to stderr, the folder
# to stdout.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

# stdout carries only the folder, for CMake; everything the build says goes to stderr.
exec 3>&1 1>&2

target="${1:-}"
case "$target" in
    web | windows) ;;
    *) echo "usage: $0 web|windows"; exit 2 ;;
esac
# The target's compilers and its SDL2 recipe.
source "$root/scripts/lib/$target-deps.sh"

# The source packages built, as bookworm's archive has them: its security updates are not served
# as sources by every mirror.
SOURCE_PACKAGES=(libsdl2=2.26.5+dfsg-1 libpng1.6=1.6.39-2+deb12u5 zlib=1:1.2.13.dfsg-1)
# GoogleTest's sources come installed with this package.
GTEST_PACKAGE=googletest
GTEST_SOURCES=/usr/src/googletest/googletest
CACHE="${SCHLITTENPOST_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/schlittenpost/deps}"
# Another clone may be building the same folder: SDL2 for Windows alone takes up to a quarter
# of an hour on a loaded machine.
LOCK_SECONDS=3600
DEPS_JOBS="$(nproc)"
# The C files of zlib and libpng that make the libraries (no tests, examples or tools).
ZLIB_FILES=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
    inftrees trees uncompr zutil)
LIBPNG_FILES=(png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans
    pngwio pngwrite pngwtran pngwutil)

# One line per library: its Debian source package and version, then the compiler's package.
needed_versions() {
    printf '%s\n' "${SOURCE_PACKAGES[@]}" | tr = ' '
    dpkg-query -W -f='${Package} ${Version}\n' "$GTEST_PACKAGE" "$DEPS_COMPILER_PACKAGE"
}

# True when FOLDER was built completely, from the versions given: its list says so.
built() {
    [ -f "$1/versions" ] && [ "$(cat "$1/versions")" = "$2" ]
}

# Fetches the source packages named (NAME=VERSION) into FOLDER through a private apt
# configuration: deb-src twins of the machine's own entries, lists and caches of its own.
# Nothing is written under /etc/apt or /var.
fetch_sources() {
    local into="$1"
    shift
    local apt="$into/apt"
    mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache"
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
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
    apt-get "${options[@]}" update >/dev/null
    if ! (cd "$into" && apt-get "${options[@]}" source "$@" >/dev/null); then
        echo "Could not fetch the sources $*: when the mirror has moved on to newer versions," \
            "name those in SOURCE_PACKAGES of $0."
        return 1
    fi
    rm -rf "$apt"
}

# The one folder apt-get source unpacked for a source package.
source_folder() {
    find "$1" -mindepth 1 -maxdepth 1 -type d -name "$2-*" | head -n 1
}

# Compiles the sources into OBJECTS_DIR, DEPS_JOBS at a time, and archives them into LIBRARY:
#     compile_library LIBRARY OBJECTS_DIR SOURCE... -- COMPILER FLAG...
compile_library() {
    local library="$1" objects="$2"
    shift 2
    local sources=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do sources+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    mkdir -p "$objects"
    printf '%s\n' "${sources[@]}" |
        OBJECTS="$objects" xargs -P"$DEPS_JOBS" -I{} sh -c \
            'out="$OBJECTS/$(echo "$0" | tr / _).o"; exec "$@" -c "$0" -o "$out"' {} "$@"
    rm -f "$library"
    "$DEPS_AR" rcs "$library" "$objects"/*.o
}

# The paths of the named C files (without .c) of a source folder.
c_files() {
    local src="$1" name
    shift
    for name in "$@"; do echo "$src/$name.c"; done
}

# A pkg-config file whose paths are relative to itself.
write_pc() {
    local prefix="$1" name="$2" version="$3" libs="$4" requires="$5" cflags="${6:-}"
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=\${pcfiledir}/../..
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: $name
Description: $name built for $target
Version: $version
Requires: $requires
Cflags: -I\${includedir} $cflags
Libs: -L\${libdir} $libs
EOF
}

build_zlib() {
    local src="$1" prefix="$2" work="$3"
    local sources
    mapfile -t sources < <(c_files "$src" "${ZLIB_FILES[@]}")
    compile_library "$prefix/lib/libz.a" "$work/zlib" "${sources[@]}" -- \
        "${DEPS_CC[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
    write_pc "$prefix" zlib "$(sed -nE 's/^#define ZLIB_VERSION "(.*)"/\1/p' "$src/zlib.h")" "-lz" ""
}

# libpng with its prebuilt configuration header: its own build would only generate the same.
build_libpng() {
    local src="$1" prefix="$2" work="$3"
    cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
    local sources
    mapfile -t sources < <(c_files "$src" "${LIBPNG_FILES[@]}")
    compile_library "$prefix/lib/libpng16.a" "$work/libpng" "${sources[@]}" -- \
        "${DEPS_CC[@]}" -I"$prefix/include"
    cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
    local version
    version="$(sed -nE 's/^#define PNG_LIBPNG_VER_STRING "(.*)"/\1/p' "$src/png.h")"
    write_pc "$prefix" libpng "$version" "-lpng16" "zlib"
}

# GoogleTest's two libraries and headers, where CMake's FindGTest finds them.
build_gtest() {
    local prefix="$1" work="$2"
    local src="$GTEST_SOURCES"
    compile_library "$prefix/lib/libgtest.a" "$work/gtest" "$src/src/gtest-all.cc" -- \
        "${DEPS_CXX[@]}" -std=c++17 -I"$src/include" -I"$src"
    compile_library "$prefix/lib/libgtest_main.a" "$work/gtest_main" "$src/src/gtest_main.cc" -- \
        "${DEPS_CXX[@]}" -std=c++17 -I"$src/include"
    cp -r "$src/include/gtest" "$prefix/include/"
}

# Builds all four into FOLDER; its list of versions, written last, marks it complete.
build_deps() {
    local folder="$1" versions="$2"
    echo "Building SDL2, libpng, zlib and GoogleTest for $target (once; kept in $folder)"
    rm -rf "$folder"
    mkdir -p "$folder/include" "$folder/lib/pkgconfig"
    work="$(mktemp -d "$folder.work.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    fetch_sources "$work/src" "${SOURCE_PACKAGES[@]}"
    build_zlib "$(source_folder "$work/src" zlib)" "$folder" "$work"
    build_libpng "$(source_folder "$work/src" libpng1.6)" "$folder" "$work"
    build_sdl2 "$(source_folder "$work/src" libsdl2)" "$folder" "$work"
    build_gtest "$folder" "$work"
    echo "$versions" >"$folder/versions"
}

need_packages "$GTEST_PACKAGE" dpkg-dev "${DEPS_PACKAGES[@]}"
versions="$(needed_versions)"
key="$({
    echo "$target"
    echo "$versions"
    cat "${BASH_SOURCE[0]}" "$root/scripts/lib/$target-deps.sh" "${DEPS_RECIPE_FILES[@]}"
} | sha256sum | cut -c1-16)"
folder="$CACHE/$target-$key"

if ! built "$folder" "$versions"; then
    mkdir -p "$CACHE"
    lock="$CACHE/$target.lock"
    exec 4>"$lock"
    if ! flock -n 4; then
        echo "Waiting up to $LOCK_SECONDS s for another build of the $target dependencies" \
            "($lock)"
        flock -w "$LOCK_SECONDS" 4 ||
            { echo "Gave up waiting for $lock after $LOCK_SECONDS s"; exit 1; }
    fi
    built "$folder" "$versions" || build_deps "$folder" "$versions"
fi
echo "$folder" >&3
