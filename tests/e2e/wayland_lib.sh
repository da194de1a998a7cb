# Shared by the tests of the game on Wayland, sourced with the test's arguments: GAME SEND_CLOSE
# LOOK JUDGE (the two X tools are not used). Each test runs the game on SDL's wayland driver in a
# headless sway of its own (scripts/lib/sway.sh), with no X display at all: grim takes the
# pictures, swaymsg tiles, floats, resizes, makes full screen and closes, wtype types.
#
# Keys: wtype makes a virtual keyboard of its own for each call, with a keymap of its own, and
# SDL looks its keys up by their names, as for any virtual keyboard. A seat has a keyboard only
# while one exists, though, and SDL binds to it only after it appears: the first key of a call
# would come before SDL listens. One wtype that types nothing keeps a keyboard in the seat for
# the whole test, so the game has one from its start and every later call's keys reach it.
RUNS_WITHOUT_DISPLAY=1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/scene_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/sway.sh"
JUDGE="$4"
# Longer than any test; the keeper keyboard is stopped at its end.
KEEPER_MILLISECONDS=900000

for tool in sway swaymsg grim wtype jq unshare compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test.sh e2e installs it)"
        exit "$SKIP"
    fi
done

unset DISPLAY
export SDL_VIDEODRIVER=wayland
KEEPER_PID=""
OTHER_PID=""
stop_wayland() {
    if [ -n "$KEEPER_PID" ]; then kill "$KEEPER_PID" 2>/dev/null || true; fi
    if [ -n "$OTHER_PID" ]; then kill -9 "$OTHER_PID" 2>/dev/null || true; fi
    stop_sway
}
trap 'cleanup; stop_wayland' EXIT
sway_status=0
start_sway "$WORK" || sway_status=$?
if [ "$sway_status" -eq 2 ]; then
    echo "SKIP: this machine makes no user namespace (unshare --user), which sway needs to run" \
        "as an ordinary user"
    exit "$SKIP"
fi
[ "$sway_status" -eq 0 ] || fail "the headless sway did not start"
timeout "$SWAY_LIMIT_SECONDS" wtype -s "$KEEPER_MILLISECONDS" &
KEEPER_PID=$!

# The output's size, as sway has it.
read -r SCREEN_WIDTH SCREEN_HEIGHT < <(x_call swaymsg -t get_outputs -r |
    jq -r '.[0].rect | "\(.width) \(.height)"') || fail "sway told no output's size"

# Sets AREA ("X,Y WxH", as grim takes it), WIDTH and HEIGHT to the game's drawable part of its
# window, without sway's border and title; AREA is empty while sway shows no window of the game.
# Another process id than the game's may be named.
read_area() {
    AREA="$(x_call swaymsg -t get_tree -r | jq -r --argjson pid "${1:-$GAME_PID}" '
        .. | objects | select(.pid? == $pid and .visible == true) |
        "\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) " +
        "\(.window_rect.width)x\(.window_rect.height)"' | head -n 1)" || AREA=""
    local size="${AREA#* }"
    WIDTH="${size%x*}"
    HEIGHT="${size#*x}"
}

# Waits until sway shows a window of the process PID (WHAT names it in the messages), within
# WINDOW_SECONDS; sets AREA, WIDTH and HEIGHT to that window's.
await_shown() {
    local pid="$1" what="$2"
    local deadline=$(($(now_ms) + WINDOW_SECONDS * 1000))
    read_area "$pid"
    while [ -z "$AREA" ]; do
        kill -0 "$pid" 2>/dev/null || fail "$what ended before its window appeared"
        before "$deadline" || fail "$what's window did not appear within $WINDOW_SECONDS s"
        sleep 0.1
        read_area "$pid"
    done
}

wait_window() { await_shown "$GAME_PID" "the game"; }

# Starts a second game beside the first, for sway to tile the two; waits until sway shows its
# window and sets OTHER_PID.
start_other_game() {
    SCHLITTENPOST_NO_DIALOG=1 "$GAME" >"$WORK/other-out" 2>"$WORK/other-err" &
    OTHER_PID=$!
    await_shown "$OTHER_PID" "the second game"
}

# Closes the second game from sway and waits until it has ended with 0, within the deadline for
# $1 steps.
close_other_game() {
    x_call swaymsg "[pid=$OTHER_PID] kill" >/dev/null || fail "sway could not close the second game"
    local deadline status=0
    deadline="$(deadline_for_steps "$1")"
    while kill -0 "$OTHER_PID" 2>/dev/null && before "$deadline"; do sleep 0.05; done
    kill -0 "$OTHER_PID" 2>/dev/null && fail "the second game did not end when sway closed it"
    wait "$OTHER_PID" || status=$?
    OTHER_PID=""
    [ "$status" -eq 0 ] || fail "sway's close ended the second game with status $status"
}

# Tells sway to do COMMAND to the game's window (swaymsg's commands: floating enable, kill...).
sway_window() {
    x_call swaymsg "[pid=$GAME_PID] $1" >/dev/null || fail "sway could not $1"
}

# Presses KEY and releases it; alt+Return for Alt+Enter.
press() {
    local keys=(-k "${1#alt+}")
    [ "${1#alt+}" = "$1" ] || keys=(-M alt "${keys[@]}" -m alt)
    x_call wtype "${keys[@]}" || fail "could not press $1"
}

# Holds KEY down until the game has ended (within the deadline for $2 steps).
hold_until_exit() {
    timeout "$SWAY_LIMIT_SECONDS" wtype -P "$1" -s "$KEEPER_MILLISECONDS" &
    local holder=$!
    wait_exit "$2"
    kill "$holder" 2>/dev/null || true
}

window_picture() {
    read_area
    [ -n "$AREA" ] || return 1
    LOOKS=$((LOOKS + 1))
    LAST_LOOK="$WORK/looks/$1-$LOOKS.ppm"
    x_call grim -g "$AREA" -t ppm "$LAST_LOOK"
}
