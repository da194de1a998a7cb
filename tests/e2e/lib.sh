# Shared by the end-to-end tests: start the real game in a real window, look at it, end it.
# Sourced with the test's arguments: the game's executable, the send_close tool and the look tool.
#
# The tests hold on a busy machine. Every call to the X server runs under a time limit (a look at
# a window that has just closed can hang). A look is cheap: one rectangle of the window, saved
# and counted by tests/tools/look in a few milliseconds, so looks come many times a second and
# are judged afterwards. Every wait is a deadline derived from the game's steps, generous enough
# for a loaded machine, and ends as soon as the awaited thing happens.
set -euo pipefail

GAME="$1"
SEND_CLOSE="$2"
LOOK="$3"
SKIP=77

# The game's window and its steps per second, as its header gives them.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/cpp_constant.sh"
SCENE_WIDTH="$(cpp_constant scene/scene.h WIDTH)"
SCENE_HEIGHT="$(cpp_constant scene/scene.h HEIGHT)"
# The game runs STEPS_PER_SECOND steps and never faster; on a loaded machine it runs slower
# rather than skip steps. A wait for N steps allows SLOWDOWN times their time plus SLACK_SECONDS.
STEPS_PER_SECOND="$(cpp_constant scene/scene.h STEPS_PER_SECOND)"
SLOWDOWN=4
SLACK_SECONDS="${E2E_SLACK_SECONDS:-10}"
# The longest one call to the X server (a look, xdotool, the close request) may take.
X_CALL_SECONDS=10
# Starting takes no steps: loading the pictures and opening the window.
WINDOW_SECONDS=30
# A pause between looks leaves the cores to the game; a step lasts 25 ms.
LOOK_PAUSE=0.02

# The two yellow intro texts are pure yellow for their first 100 steps, inside this rectangle.
YELLOW=ffff00
INTRO_AREA=(300 200 600 180)
INTRO_OPAQUE_STEPS=100
INTRO_PIXELS=100

x_call() { timeout "$X_CALL_SECONDS" "$@"; }

# A test about running without a display sets RUNS_WITHOUT_DISPLAY=1 before sourcing this.
if [ -z "${RUNS_WITHOUT_DISPLAY:-}" ] &&
    { [ -z "${DISPLAY:-}" ] || ! x_call xdpyinfo >/dev/null 2>&1; }; then
    echo "SKIP: no X display; scripts/test.sh runs these tests under its own Xvfb"
    exit "$SKIP"
fi

WORK="$(mktemp -d)"
mkdir "$WORK/looks"
GAME_PID=""
LOOKS=0
cleanup() {
    if [ -n "$GAME_PID" ]; then kill -9 "$GAME_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Keeps the looks of a failed test for whoever reads its log.
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/err" ] && sed 's/^/  game stderr: /' "$WORK/err"
    if [ "$LOOKS" -gt 0 ]; then
        local kept
        kept="$(mktemp -d "${TMPDIR:-/tmp}/schlittenpost-e2e-looks.XXXXXX")"
        cp -r "$WORK/looks/." "$kept/"
        echo "  $LOOKS looks kept in $kept"
    fi
    exit 1
}

now_ms() { echo $((${EPOCHREALTIME//[.,]/} / 1000)); }

# True while the time (now_ms) $1 has not come; asks no other process, as it runs between looks.
before() {
    local now_us="${EPOCHREALTIME//[.,]/}"
    [ $((now_us / 1000)) -lt "$1" ]
}

# Prints the time (now_ms) by which $1 steps have surely passed, even on a loaded machine.
deadline_for_steps() {
    echo $(($(now_ms) + $1 * 1000 * SLOWDOWN / STEPS_PER_SECOND + SLACK_SECONDS * 1000))
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# Starts the game (or the executable given) in the background; its output goes to $WORK.
start_game() {
    local executable="${1:-$GAME}"
    SCHLITTENPOST_NO_DIALOG=1 "$executable" >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
}

# Sets WINDOW to the game's visible window, or to nothing when there is none.
find_window() {
    WINDOW="$(x_call xdotool search --onlyvisible --name '^Schlittenpost$' 2>/dev/null |
        head -1)" || true
}

# Sets WINDOW to the game's visible window and gives it the focus, waiting up to $1 seconds
# (WINDOW_SECONDS). The window is looked for again until it shows: a search meets windows that
# vanish while it walks them (Wine's), and xdotool's --sync then stops with an X error.
wait_window() {
    local seconds="${1:-$WINDOW_SECONDS}"
    local deadline=$(($(now_ms) + seconds * 1000))
    WINDOW=""
    while [ -z "$WINDOW" ]; do
        game_running || fail "the game ended before its window appeared"
        before "$deadline" || fail "the game's window did not appear within $seconds s"
        find_window
        [ -n "$WINDOW" ] || sleep 0.1
    done
    x_call xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# Waits for the game to end within the deadline for $1 steps; sets EXIT_STATUS.
wait_exit() {
    local deadline
    deadline="$(deadline_for_steps "$1")"
    while game_running && before "$deadline"; do sleep 0.05; done
    game_running && fail "the game did not end within $(($1 * SLOWDOWN / STEPS_PER_SECOND +
        SLACK_SECONDS)) s, the time allowed for $1 steps"
    EXIT_STATUS=0
    wait "$GAME_PID" || EXIT_STATUS=$?
    GAME_PID=""
}

# One look at the rectangle X Y W H of the window, saved as $WORK/looks/NAME-N.ppm, with an
# optional rule (exact RRGGBB, spread N or unyellow N, see tests/tools/look.c); sets COUNT to the count of
# pixels that match the rule and LAST_LOOK to the file. Returns 1 when the window has gone.
look() {
    local name="$1" x="$2" y="$3" w="$4" h="$5"
    shift 5
    LOOKS=$((LOOKS + 1))
    LAST_LOOK="$WORK/looks/$name-$LOOKS.ppm"
    COUNT="$(x_call "$LOOK" "$WINDOW" "$x" "$y" "$w" "$h" "$LAST_LOOK" "$@" 2>/dev/null)" &&
        return 0
    # Wine may give the game a new X window while it runs: the window is looked up again once.
    find_window
    [ -n "$WINDOW" ] || return 1
    COUNT="$(x_call "$LOOK" "$WINDOW" "$x" "$y" "$w" "$h" "$LAST_LOOK" "$@")"
}

# Looks at the rectangle X Y W H (after NAME and STEPS) under RULE ARG until the count of
# matching pixels passes the test OP VALUE (as for [ ]), within the deadline for STEPS steps.
# Sets COUNT to the last count; returns 1 when the deadline passed first.
await_look() {
    local name="$1" steps="$2" op="$3" value="$4" x="$5" y="$6" w="$7" h="$8" rule="$9" arg="${10}"
    local deadline
    deadline="$(deadline_for_steps "$steps")"
    while before "$deadline"; do
        look "$name" "$x" "$y" "$w" "$h" "$rule" "$arg" ||
            fail "$name: could not look at the game's window"
        [ "$COUNT" "$op" "$value" ] && return 0
        sleep "$LOOK_PAUSE"
    done
    return 1
}

# Waits until the game plays: its first steps have drawn the yellow intro texts.
wait_playing() {
    await_look intro "$INTRO_OPAQUE_STEPS" -ge "$INTRO_PIXELS" "${INTRO_AREA[@]}" exact "$YELLOW" ||
        fail "the yellow intro texts were not shown (the last look: $COUNT yellow pixels)"
}

# Holds KEY down until the game has ended (within the deadline for $2 steps), so that a game
# that looks at the key once per step sees it held however late that step comes.
hold_until_exit() {
    x_call xdotool keydown "$1" || fail "could not press $1"
    wait_exit "$2"
    x_call xdotool keyup "$1" || true
}

# Sends the window's close request (WM_DELETE_WINDOW).
request_close() {
    x_call "$SEND_CLOSE" "$WINDOW" || fail "could not send the close request"
}

# Counts the pixels that differ clearly between two looks of the same rectangle.
count_changed() {
    timeout 60 compare -metric AE -fuzz 15% "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//' || true
}
