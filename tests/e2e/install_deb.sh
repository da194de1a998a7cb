#!/usr/bin/env bash
# The .deb that CPack builds depends on the SDL2 and libpng runtime packages and installs the
# game with a valid menu entry, hicolor icons and metainfo; the installed game starts from another
# folder and shows its window; removing the package takes it all away again.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing the package needs root"; exit "$SKIP"; }
if ! command -v apt-get >/dev/null; then
    echo "SKIP: no dpkg and apt-get to install the package with"
    exit "$SKIP"
fi
if dpkg-query -W -f='${Status}' schlittenpost 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIP: schlittenpost is installed already; this test would replace and remove it"
    exit "$SKIP"
fi
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/test.sh installs it)"
done

MEDIA="$(cd "$(dirname "$0")/../../media" && pwd)"
BUILD="$(dirname "$GAME")"
# apt waits a while for a dpkg lock that another install holds, where dpkg would give up at once.
APT=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=20)
PACKAGE_OURS=0
# Removes the package even when a check fails, after lib.sh has ended the game.
remove_package() {
    cleanup
    [ "$PACKAGE_OURS" -eq 0 ] || "${APT[@]}" purge schlittenpost >/dev/null 2>&1 || true
}
trap remove_package EXIT

# cpack first builds whatever is out of date; its own time limit keeps enough of CTest's for
# installing, running and removing the package.
timeout 80 cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/package" \
    >"$WORK/cpack.log" 2>&1 || fail "cpack did not build the package: $(tail -5 "$WORK/cpack.log")"
DEB="$(echo "$WORK"/package/schlittenpost_*.deb)"
[ -f "$DEB" ] || fail "cpack made no schlittenpost_*.deb"

depends="$(dpkg-deb -f "$DEB" Depends)"
echo "Depends: $depends"
for runtime in libsdl2-2.0-0 libpng16-16; do
    grep -Eq "(^|, )$runtime( |,|$)" <<<"$depends" || fail "the package does not depend on $runtime"
done
[ "$(dpkg-deb -f "$DEB" Section)" = games ] || fail "the package is not in section games"

PACKAGE_OURS=1
"${APT[@]}" install "$DEB" >"$WORK/apt.log" 2>&1 ||
    fail "apt-get could not install the package: $(tail -5 "$WORK/apt.log")"

[ "$(readlink -f /usr/games/schlittenpost)" = /usr/lib/schlittenpost/schlittenpost ] ||
    fail "/usr/games/schlittenpost does not lead to /usr/lib/schlittenpost/schlittenpost"
for picture in "$MEDIA"/*.png; do
    cmp -s "$picture" "/usr/lib/schlittenpost/media/${picture##*/}" ||
        fail "media/${picture##*/} is not installed beside the program"
done
desktop=/usr/share/applications/schlittenpost.desktop
desktop-file-validate "$desktop" || fail "$desktop is not valid"
[ -x "/usr/games/$(sed -n 's/^Exec=//p' "$desktop")" ] ||
    fail "the menu entry's Exec is not the program in /usr/games"
metainfo="$(dpkg -L schlittenpost | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')" ||
    fail "the package has no metainfo"
appstreamcli validate --no-net "$metainfo" || fail "$metainfo is not valid"
icons=/usr/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    icon="$icons/${size}x$size/apps/schlittenpost.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] ||
        fail "no ${size}x$size icon in the hicolor theme"
done
[ -f "$icons/scalable/apps/schlittenpost.svg" ] || fail "no scalable icon in the hicolor theme"

cd "$WORK"
start_game /usr/games/schlittenpost
wait_window
# Desktops match the window to its menu entry through the window class.
class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
xprop -id "$WINDOW" WM_CLASS | grep -q "\"$class\"" || fail "the window's class is not \"$class\""
sleep 0.5
"$SEND_CLOSE" "$WINDOW" || fail "could not send the close request"
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the installed game ended with status $EXIT_STATUS"

"${APT[@]}" purge schlittenpost >"$WORK/apt.log" 2>&1 ||
    fail "apt-get could not remove the package: $(tail -5 "$WORK/apt.log")"
PACKAGE_OURS=0
for path in /usr/games/schlittenpost /usr/lib/schlittenpost "$desktop"; do
    [ ! -e "$path" ] || fail "$path is still there after removing the package"
done
echo "PASS"
