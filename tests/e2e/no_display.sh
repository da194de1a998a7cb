#!/usr/bin/env bash
# Without a display the game cannot open its window: it ends at once with status 1 and a message
# on stderr, instead of playing a game nobody can see. Needs no X server of its own.
RUNS_WITHOUT_DISPLAY=1
source "$(dirname "$0")/lib.sh"
# The game gives up while it opens its window, before its first step.
REFUSAL_STEPS=0

# A display number no X server listens on.
unused_display=""
for n in $(seq 500 600); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        unused_display=":$n"
        break
    fi
done
[ -n "$unused_display" ] || fail "no unused display number"

mkdir -p "$WORK/game"
cp "$GAME" "$WORK/game/schlittenpost"
cp -r "$(dirname "$GAME")/media" "$WORK/game/media"

# Each case: the display settings the game starts with.
check_case() {
    local name="$1"
    shift
    (
        ulimit -c unlimited
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
            SCHLITTENPOST_NO_DIALOG=1 "$WORK/game/schlittenpost"
    ) >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
    local deadline
    deadline="$(deadline_for_steps "$REFUSAL_STEPS")"
    while game_running && before "$deadline"; do sleep 0.05; done
    game_running && fail "$name: the game still runs after $SLACK_SECONDS s, with no window to show"
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -lt 128 ] || fail "$name: the game died of signal $((status - 128))"
    [ "$status" -eq 1 ] || fail "$name: status $status, expected 1"
    grep -q "^schlittenpost: " "$WORK/err" || fail "$name: no message on stderr"
    if compgen -G "$WORK/game/core*" >/dev/null; then fail "$name: the game left a core file"; fi
    echo "$name: status 1: $(grep "^schlittenpost: " "$WORK/err")"
}

check_case "DISPLAY unset"
check_case "DISPLAY=$unused_display, no server" DISPLAY="$unused_display"
# An empty driver name asks for no driver in particular, so SDL's fallback must not be taken.
check_case "SDL_VIDEODRIVER set but empty" SDL_VIDEODRIVER=
echo "PASS"
