# Shared by the tests of the game's window at other sizes under X, sourced after lib.sh and
# scene_lib.sh: the window's size, resizing it, keys, and pictures of the whole window for the
# judge. Sets SCREEN_WIDTH and SCREEN_HEIGHT to the X screen's size.

SCREEN_WIDTH="$(x_call xwininfo -root | sed -n 's/^ *Width: //p')"
SCREEN_HEIGHT="$(x_call xwininfo -root | sed -n 's/^ *Height: //p')"

# Sets WIDTH and HEIGHT to the window's size as the X server has it. Wine may give the game a
# new X window as it changes to full screen: it is looked up again.
read_size() {
    local geometry
    geometry="$(x_call xdotool getwindowgeometry "$WINDOW" 2>/dev/null |
        sed -n 's/.*Geometry: //p')" || true
    if [ -z "$geometry" ]; then
        find_window
        [ -n "$WINDOW" ] || fail "the game's window has gone"
        geometry="$(x_call xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p')"
    fi
    WIDTH="${geometry%x*}"
    HEIGHT="${geometry#*x}"
}

# Resizes the window as a player dragging its edge would, its top-left corner on the screen so
# that all of it can be looked at.
resize_window() {
    x_call xdotool windowmove "$WINDOW" 0 0 || fail "could not move the window"
    x_call xdotool windowsize "$WINDOW" "$1" "$2" || fail "could not resize the window to $1x$2"
}

# Waits for the whole scene at the size the window opens at, then resizes the window to each
# WIDTHxHEIGHT given in turn and waits for the whole scene at that size.
await_opened_then_resized() {
    await_whole "opened at ${SCENE_WIDTH}x${SCENE_HEIGHT}" "$SCENE_WIDTH" "$SCENE_HEIGHT"
    local size
    for size in "$@"; do
        resize_window "${size%x*}" "${size#*x}"
        await_whole "resized to $size" "${size%x*}" "${size#*x}"
    done
}

# Presses KEY (as xdotool names it, alt+Return for Alt+Enter) and releases it.
press() {
    x_call xdotool key "$1" || fail "could not press $1"
}

window_picture() {
    read_size
    look "$1" 0 0 "$WIDTH" "$HEIGHT"
}
