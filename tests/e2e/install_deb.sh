#!/usr/bin/env bash
# The .deb that CPack builds names the game, the version in VERSION and the architecture, is in
# section games and depends on the SDL2 and libpng runtime packages; it holds the game with its
# pictures, a valid menu entry, hicolor icons, metainfo naming the release, the changelog and the
# manual pages (compressed without a time stamp), a machine-readable copyright file with the
# licence, and nothing else; lintian finds no error and no warning in it; the game in it starts
# from another folder, shows its window with the menu entry's class and closes cleanly.
#
# By default nothing is installed into the system: the package is unpacked with dpkg-deb -x into
# a temporary root and the game runs from there. With SCHLITTENPOST_TEST_SYSTEM_INSTALL=1 (as
# root) the package is installed for real with apt-get instead, the installed game runs, and
# removing the package must take it all away again.
source "$(dirname "$0")/lib.sh"

SYSTEM_INSTALL="${SCHLITTENPOST_TEST_SYSTEM_INSTALL:-0}"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(dirname "$GAME")"
# cpack first builds whatever is out of date.
CPACK_SECONDS=240
LINTIAN_SECONDS=300
VERSION="$(head -n 1 "$SOURCE/VERSION")"
# gzip's flags and time stamp, bytes 3 to 7 of its header: no file name, no time.
GZIP_BARE_HEADER=" 00 00 00 00 00"
MANUAL_FOLDERS=(usr/share/man/man6 usr/share/man/de/man6)
COPYRIGHT_FORMAT="Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
CLOSE_STEPS=2
ICON_SIZES=(16 22 24 32 48 64 128 256)
# apt waits a while for a dpkg lock that another install holds, where dpkg would give up at once.
APT=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120)

if [ "$SYSTEM_INSTALL" = 1 ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: installing the package needs root"; exit "$SKIP"; }
    command -v apt-get >/dev/null || { echo "SKIP: no apt-get to install the package with"; exit "$SKIP"; }
    if dpkg-query -W -f='${Status}' schlittenpost 2>/dev/null | grep -q 'ok installed'; then
        echo "SKIP: schlittenpost is installed already; this test would replace and remove it"
        exit "$SKIP"
    fi
fi
for tool in dpkg-deb desktop-file-validate appstreamcli lintian man; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/test.sh installs it)"
done

PACKAGE_OURS=0
# Removes a system-installed package even when a check fails, after lib.sh has ended the game.
remove_package() {
    cleanup
    [ "$PACKAGE_OURS" -eq 0 ] || "${APT[@]}" purge schlittenpost >/dev/null 2>&1 || true
}
trap remove_package EXIT

# Reads a variable that CMake wrote into the CPack configuration.
cpack_setting() {
    sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$BUILD/CPackConfig.cmake"
}

check_metadata() {
    local deb="$1" depends recommends runtime
    [ "$(dpkg-deb -f "$deb" Package)" = schlittenpost ] || fail "the package is not named schlittenpost"
    [ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] &&
        [ "$(cpack_setting CPACK_PACKAGE_VERSION)" = "$VERSION" ] ||
        fail "the package's version $(dpkg-deb -f "$deb" Version) is not $VERSION, as in VERSION"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
        fail "the package's architecture is $(dpkg-deb -f "$deb" Architecture)"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
    depends="$(dpkg-deb -f "$deb" Depends)"
    echo "Depends: $depends"
    for runtime in libsdl2-2.0-0 libpng16-16; do
        grep -Eq "(^|, )$runtime( |,|$)" <<<"$depends" ||
            fail "the package does not depend on $runtime"
    done
    # The title bar on Wayland where the window draws its own: libdecor's plugin.
    recommends="$(dpkg-deb -f "$deb" Recommends)"
    echo "Recommends: $recommends"
    grep -Eq "(^|, )libdecor-0-plugin-1-cairo( |,|$)" <<<"$recommends" ||
        fail "the package does not recommend libdecor's plugin"
}

# Every file the package should hold, relative to the root it unpacks into.
expected_files() {
    local picture size
    echo usr/games/schlittenpost
    echo usr/lib/schlittenpost/schlittenpost
    for picture in "$SOURCE"/media/*; do echo "usr/lib/schlittenpost/media/${picture##*/}"; done
    echo usr/share/applications/schlittenpost.desktop
    for picture in "$SOURCE"/packaging/*.metainfo.xml; do
        echo "usr/share/metainfo/${picture##*/}"
    done
    for size in "${ICON_SIZES[@]}"; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/schlittenpost.png"
    done
    echo usr/share/icons/hicolor/scalable/apps/schlittenpost.svg
    echo usr/share/doc/schlittenpost/copyright
    echo usr/share/doc/schlittenpost/changelog.gz
    for folder in "${MANUAL_FOLDERS[@]}"; do echo "$folder/schlittenpost.6.gz"; done
}

check_contents() {
    local deb="$1"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$WORK/held"
    expected_files | sort >"$WORK/expected"
    diff -u "$WORK/expected" "$WORK/held" >"$WORK/contents.diff" ||
        fail "the package does not hold the expected files (- missing, + extra):
$(tail -n +3 "$WORK/contents.diff")"
}

# Checks the files under ROOT, where the package was unpacked or installed.
check_files() {
    local root="$1" picture size icon metainfo
    [ "$(readlink -f "$root/usr/games/schlittenpost")" = "$root/usr/lib/schlittenpost/schlittenpost" ] ||
        fail "usr/games/schlittenpost does not lead to usr/lib/schlittenpost/schlittenpost"
    [ -x "$root/usr/lib/schlittenpost/schlittenpost" ] || fail "the program is not executable"
    for picture in "$SOURCE"/media/*.png; do
        cmp -s "$picture" "$root/usr/lib/schlittenpost/media/${picture##*/}" ||
            fail "media/${picture##*/} does not lie beside the program as it is in the source"
    done
    local desktop="$root/usr/share/applications/schlittenpost.desktop"
    desktop-file-validate "$desktop" || fail "the menu entry is not valid"
    [ -x "$root/usr/games/$(sed -n 's/^Exec=//p' "$desktop")" ] ||
        fail "the menu entry's Exec is not the program in usr/games"
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$desktop").svg" ] ||
        fail "the menu entry's Icon is not in the hicolor theme"
    for metainfo in "$SOURCE"/packaging/*.metainfo.xml; do
        appstreamcli validate --no-net "$root/usr/share/metainfo/${metainfo##*/}" ||
            fail "the metainfo ${metainfo##*/} is not valid"
    done
    for size in "${ICON_SIZES[@]}"; do
        icon="$root/usr/share/icons/hicolor/${size}x$size/apps/schlittenpost.png"
        [ "$(timeout 60 identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] ||
            fail "the ${size}x$size icon is not ${size} x $size pixels"
    done
    check_documents "$root"
}

# Fails unless FILE is compressed by gzip without a file name or time stamp in it.
check_bare_gzip() {
    gzip -t "$1" 2>/dev/null || fail "${1#"$WORK"/} is not compressed with gzip"
    [ "$(od -An -tx1 -j3 -N5 "$1")" = "$GZIP_BARE_HEADER" ] ||
        fail "${1#"$WORK"/} keeps a file name or time stamp in its gzip header"
}

# The changelog, the manual pages, the copyright file and the metainfo's release, under ROOT.
check_documents() {
    local root="$1" docs="$1/usr/share/doc/schlittenpost" folder page metainfo
    check_bare_gzip "$docs/changelog.gz"
    local first_entry
    first_entry="$(zcat "$docs/changelog.gz" | head -n 1)"
    [ "$first_entry" = "schlittenpost ($VERSION) unstable; urgency=medium" ] ||
        fail "the changelog does not start with version $VERSION: $first_entry"
    for folder in "${MANUAL_FOLDERS[@]}"; do
        page="$root/$folder/schlittenpost.6.gz"
        check_bare_gzip "$page"
        zcat "$page" | grep -q "^\.TH SCHLITTENPOST 6 .*\"Schlittenpost $VERSION\"" ||
            fail "$folder/schlittenpost.6 does not name version $VERSION"
        LC_ALL=C.UTF-8 MANWIDTH=80 timeout 60 man --warnings -l "$page" 2>"$WORK/man.log" \
            >/dev/null && [ ! -s "$WORK/man.log" ] ||
            fail "$folder/schlittenpost.6 does not read cleanly: $(cat "$WORK/man.log")"
    done
    [ "$(head -n 1 "$docs/copyright")" = "$COPYRIGHT_FORMAT" ] ||
        fail "the copyright file is not in Debian's machine-readable format"
    # The standalone licence paragraph, its indent and the "." of empty lines taken away, is
    # LICENSE.
    awk 'previous == "" && /^License: Expat$/ { inside = 1; next }
        inside && /^ / { line = substr($0, 2); print (line == "." ? "" : line); next }
        inside { exit }
        { previous = $0 }' "$docs/copyright" >"$WORK/licence"
    cmp -s "$SOURCE/LICENSE" "$WORK/licence" ||
        fail "the copyright file's licence is not LICENSE: $(diff "$SOURCE/LICENSE" "$WORK/licence")"
    local release
    release="<release version=\"$VERSION\" date=\"$("$SOURCE/scripts/changelog.sh" date "$VERSION")\"/>"
    for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
        grep -qF "$release" "$metainfo" || fail "${metainfo##*/} names no $release"
    done
}

# lintian, Debian's own checks of a package, reports no error and no warning.
check_lintian() {
    local status=0
    timeout "$LINTIAN_SECONDS" lintian "$1" >"$WORK/lintian.log" 2>&1 || status=$?
    # 1 is lintian's answer when it found errors; more is its own failure.
    [ "$status" -le 1 ] ||
        fail "lintian could not check the package (status $status): $(tail -3 "$WORK/lintian.log")"
    if grep -E '^[EW]: ' "$WORK/lintian.log"; then
        fail "lintian reports errors or warnings (above)"
    fi
    echo "lintian: no error, no warning"
}

# Starts the game of ROOT from another folder, checks its window's class and closes it.
run_game() {
    local root="$1"
    mkdir -p "$WORK/elsewhere"
    cd "$WORK/elsewhere"
    start_game "$root/usr/games/schlittenpost"
    wait_window
    wait_playing
    # Desktops match the window to its menu entry through the window class.
    local class
    class="$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/schlittenpost.desktop")"
    x_call xprop -id "$WINDOW" WM_CLASS | grep -q "\"$class\"" ||
        fail "the window's class is not \"$class\""
    request_close
    wait_exit "$CLOSE_STEPS"
    [ "$EXIT_STATUS" -eq 0 ] || fail "the packaged game ended with status $EXIT_STATUS"
    cd "$WORK"
}

timeout "$CPACK_SECONDS" cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/package" \
    >"$WORK/cpack.log" 2>&1 || fail "cpack did not build the package: $(tail -5 "$WORK/cpack.log")"
DEB="$(echo "$WORK"/package/schlittenpost_*.deb)"
[ -f "$DEB" ] || fail "cpack made no schlittenpost_*.deb"

check_metadata "$DEB"
check_contents "$DEB"
check_lintian "$DEB"

if [ "$SYSTEM_INSTALL" = 1 ]; then
    PACKAGE_OURS=1
    "${APT[@]}" install "$DEB" >"$WORK/apt.log" 2>&1 ||
        fail "apt-get could not install the package: $(tail -5 "$WORK/apt.log")"
    check_files ""
    run_game ""
    "${APT[@]}" purge schlittenpost >"$WORK/apt.log" 2>&1 ||
        fail "apt-get could not remove the package: $(tail -5 "$WORK/apt.log")"
    PACKAGE_OURS=0
    while read -r file; do
        [ ! -e "/$file" ] || fail "/$file is still there after removing the package"
    done <"$WORK/expected"
    echo "installed into the system, played and removed"
else
    dpkg-deb -x "$DEB" "$WORK/root" || fail "dpkg-deb could not unpack the package"
    check_files "$WORK/root"
    run_game "$WORK/root"
    echo "unpacked into $WORK/root and played from there; nothing installed"
fi
echo "PASS"
