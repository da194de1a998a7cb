#!/usr/bin/env bash
# Losing the focus while Space or Escape is held leaves no phantom press behind, and neither does
# a key pressed in another window and held into the game: no present falls and the game does not
# end, while a real press still works. Another window (an xmessage) takes the focus; with no
# window manager under Xvfb the game gets a FocusOut.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/faults_lib.sh"

if ! command -v xmessage >/dev/null; then
    echo "SKIP: xmessage (x11-utils) is not installed"
    exit "$SKIP"
fi

# The column a present falls through, from under the sleigh's sack to 40 pixels above the bottom
# of the window, so that a present stays in sight for nearly all of its fall (76 steps), however
# slowly the looks come on a busy machine. Night sky, hills, snowflakes and stars there are grey
# or blue; a present is red and green, so a pixel whose strongest channel beats its weakest by
# more than COLOURFUL_SPREAD belongs to a present or to the message of one that hit a chimney,
# which drifts out of the column within 25 steps. The message of a present that missed rises
# from below the window and has drifted out of the column before it reaches the column's bottom.
# The houses and the argue markers pass through the column too: they are colourful, and a house
# hides a present that falls behind it. The game's copy gets see-through ones, so nothing but a
# present can be mistaken for one, and a present stays in sight until it has hit or missed.
AREA=(420 155 70 455)
COLOURFUL_SPREAD=100
# A present shows several hundred such pixels, even a sliver of one at the column's top dozens;
# the empty column shows none.
PRESENT_PIXELS=30
FALL_STEPS=76
# The intro texts drift through the column until they have faded, 201 steps after the start.
INTRO_STEPS=201
# A watch for a present that should not come: at least this long and this many looks. A
# phantom press would drop its present within a step or two of the focus coming back, and the
# present would stay in the column for FALL_STEPS.
WATCH_SECONDS=3
WATCH_LOOKS=10
# Longer than the X server's delay before it repeats a held key (660 ms by default).
HOLD_SECONDS=1.5
# Lets the X server deliver the key to the window that has the focus before the focus moves.
KEY_SETTLE_SECONDS=0.2
ESCAPE_STEPS=2
# A phantom Escape would end the game at its next step; this is 40 steps at full speed.
ESCAPE_CHECK_SECONDS=1

THIEF_PID=""
trap 'if [ -n "$THIEF_PID" ]; then kill "$THIEF_PID" 2>/dev/null || true; fi; cleanup' EXIT

# Waits until the column shows no present (nor anything else colourful).
await_clear_column() {
    await_look clear "$1" -lt "$PRESENT_PIXELS" "${AREA[@]}" spread "$COLOURFUL_SPREAD" ||
        fail "$2: something colourful stayed in the column ($COUNT pixels)"
}

# Waits for a present to show in the column after a real press.
await_present() {
    await_look present "$FALL_STEPS" -ge "$PRESENT_PIXELS" "${AREA[@]}" \
        spread "$COLOURFUL_SPREAD" || fail "$1: no present fell (at most $COUNT pixels)"
    echo "$1: $COUNT present-coloured pixels under the sleigh"
}

# Watches the column as fast as the looks come and judges the looks afterwards: none may show a
# present.
expect_no_present() {
    local until_ms=$(($(now_ms) + WATCH_SECONDS * 1000)) taken=0
    : >"$WORK/counts"
    while before "$until_ms" || [ "$taken" -lt "$WATCH_LOOKS" ]; do
        look watch "${AREA[@]}" spread "$COLOURFUL_SPREAD" ||
            fail "$1: could not look at the game's window"
        echo "$COUNT" >>"$WORK/counts"
        taken=$((taken + 1))
        sleep "$LOOK_PAUSE"
    done
    local seen
    seen="$(sort -n "$WORK/counts" | tail -1)"
    echo "$1: at most $seen present-coloured pixels under the sleigh in $taken looks"
    [ "$seen" -lt "$PRESENT_PIXELS" ] || fail "$1: a present fell without a press"
}

focus() { x_call xdotool windowfocus --sync "$1" || fail "could not give the focus to window $1"; }

key() { x_call xdotool "$@" || fail "xdotool $* did not go through"; }

expect_running() {
    game_running || fail "$1: the game ended"
    echo "$1: the game is still running"
}

# See-through pictures of the same sizes keep the street's rules as they are, unseen.
hide_street() {
    local picture
    for picture in "$COPY"/media/house*.png "$COPY"/media/argue*.png; do
        timeout 60 convert "$picture" -alpha transparent "PNG32:$picture" ||
            fail "could not make $picture see-through"
    done
}

game_copy focus
hide_street
start_game "$COPY/run"
wait_window
xmessage -geometry 240x60+1020+0 "takes the focus" &
THIEF_PID=$!
THIEF="$(timeout "$WINDOW_SECONDS" xdotool search --sync --onlyvisible --class Xmessage | head -1)" ||
    fail "the focus-taking window did not appear"
focus "$WINDOW"
wait_playing
# The intro texts are pure yellow until step 100 and drift out of the column as they fade.
await_look intro-faded "$INTRO_OPAQUE_STEPS" -eq 0 "${INTRO_AREA[@]}" exact "$YELLOW" ||
    fail "the intro texts did not begin to fade"
await_clear_column "$INTRO_STEPS" "the intro"

# The watch itself must see a real present, and must not see one in the empty sky.
expect_no_present "before any press"
key key space
await_present "a real press"
await_clear_column "$FALL_STEPS" "the real press's present"

# Space goes down in the game (one present, rightly), stays held while another window has the
# focus, long enough for the X server to repeat it there, is released there, and the game gets
# the focus back.
key keydown space
await_present "Space down in the game"
focus "$THIEF"
sleep "$HOLD_SECONDS"
key keyup space
focus "$WINDOW"
await_clear_column "$FALL_STEPS" "the present of the press before the focus went"
expect_no_present "Space held, focus lost, released elsewhere"

# Space pressed in another window and still held when the game gets the focus, for longer than
# the X server waits before repeating it into the game, then released there.
focus "$THIEF"
key keydown space
sleep "$KEY_SETTLE_SECONDS"
focus "$WINDOW"
sleep "$HOLD_SECONDS"
key keyup space
expect_no_present "Space pressed elsewhere, held into the game"

# Escape pressed and released in another window.
focus "$THIEF"
key keydown Escape
sleep "$KEY_SETTLE_SECONDS"
key keyup Escape
focus "$WINDOW"
sleep "$ESCAPE_CHECK_SECONDS"
expect_running "Escape pressed and released elsewhere"

# Keys still work after all this: a press drops a present, and Escape ends the game cleanly.
key key space
await_present "a real press afterwards"
hold_until_exit Escape "$ESCAPE_STEPS"
expect_clean_end "Escape in the game" 0
echo "PASS"
