#!/usr/bin/env bash
# The .deb that CPack builds names the game, its version and architecture, is in section games
# and depends on the SDL2 and libpng runtime packages; it holds the game with its pictures, a
# valid menu entry, hicolor icons, metainfo and the licence, and nothing else; the game in it
# starts from another folder, shows its window with the menu entry's class and closes cleanly.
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
for tool in dpkg-deb desktop-file-validate appstreamcli; do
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
    local deb="$1" depends runtime
    [ "$(dpkg-deb -f "$deb" Package)" = schlittenpost ] || fail "the package is not named schlittenpost"
    [ "$(dpkg-deb -f "$deb" Version)" = "$(cpack_setting CPACK_PACKAGE_VERSION)" ] ||
        fail "the package's version $(dpkg-deb -f "$deb" Version) is not the project's"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
        fail "the package's architecture is $(dpkg-deb -f "$deb" Architecture)"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
    depends="$(dpkg-deb -f "$deb" Depends)"
    echo "Depends: $depends"
    for runtime in libsdl2-2.0-0 libpng16-16; do
        grep -Eq "(^|, )$runtime( |,|$)" <<<"$depends" ||
            fail "the package does not depend on $runtime"
    done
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
    cmp -s "$SOURCE/LICENSE" "$root/usr/share/doc/schlittenpost/copyright" ||
        fail "the licence is not the package's copyright file"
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
