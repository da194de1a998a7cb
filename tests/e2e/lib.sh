# Shared by the end-to-end tests: start the real game in a real window, look at it, end it.
# Sourced with the test's arguments: the game's executable and the send_close tool.
set -euo pipefail

GAME="$1"
SEND_CLOSE="$2"
SKIP=77

# A test about running without a display sets RUNS_WITHOUT_DISPLAY=1 before sourcing this.
if [ -z "${RUNS_WITHOUT_DISPLAY:-}" ] && { [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; }; then
    echo "SKIP: no X display; scripts/test.sh runs these tests under its own Xvfb"
    exit "$SKIP"
fi

WORK="$(mktemp -d)"
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ]; then kill -9 "$GAME_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$WORK/err" ] && sed 's/^/  game stderr: /' "$WORK/err"
    exit 1
}

# Starts the game (or the executable given) in the background; its output goes to $WORK.
start_game() {
    local executable="${1:-$GAME}"
    SCHLITTENPOST_NO_DIALOG=1 "$executable" >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

# Sets WINDOW to the game's visible window.
wait_window() {
    WINDOW="$(timeout 20 xdotool search --sync --onlyvisible --name '^Schlittenpost$' | head -1)" ||
        fail "the game's window did not appear"
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# Waits up to $1 seconds for the game to end; sets EXIT_STATUS.
wait_exit() {
    local seconds="$1"
    local tenths=$((seconds * 10))
    while kill -0 "$GAME_PID" 2>/dev/null && [ "$tenths" -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within $seconds seconds"
    EXIT_STATUS=0
    wait "$GAME_PID" || EXIT_STATUS=$?
    GAME_PID=""
}

# Saves the window's content as $WORK/NAME.png.
shot() {
    import -window "$WINDOW" "$WORK/$1.png"
}

# Counts the pixels of the rectangle X Y W H of a picture whose colour is exactly R G B.
count_colour() {
    local picture="$1" x="$2" y="$3" w="$4" h="$5" r="$6" g="$7" b="$8"
    convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk -v r="$r" -v g="$g" -v b="$b" '$1 == r && $2 == g && $3 == b { n++ } END { print n + 0 }'
}

# Counts the pixels of the rectangle X Y W H that differ clearly between two pictures.
count_changed() {
    local before="$1" after="$2" x="$3" y="$4" w="$5" h="$6"
    local crop="${w}x${h}+${x}+${y}"
    convert "$before" -crop "$crop" +repage "$WORK/before-crop.png"
    convert "$after" -crop "$crop" +repage "$WORK/after-crop.png"
    compare -metric AE -fuzz 15% "$WORK/before-crop.png" "$WORK/after-crop.png" null: 2>&1 |
        sed 's/[^0-9].*//' || true
}
