#!/usr/bin/env bash
# Losing the focus while Space or Escape is held leaves no phantom press behind, and neither does
# a key pressed in another window and held into the game: no present falls and the game does not
# end, while a real press still works. Another window (an
# xmessage) takes the focus; with no window manager under Xvfb the game gets a FocusOut.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/faults_lib.sh"

if ! command -v xmessage >/dev/null; then
    echo "SKIP: xmessage (x11-utils) is not installed"
    exit "$SKIP"
fi

# The column a present falls through, from under the sleigh's sack to the bottom of the window,
# so that a present stays in sight for the whole 1.9 s of its fall, however slowly the pictures
# come on a busy machine. Night sky, hills, snowflakes and stars there are grey or blue; a present
# is red and green, so a pixel whose strongest channel beats its weakest by more than
# COLOURFUL_SPREAD belongs to a present (or its message, which drifts out of the column within
# 0.6 s). The houses and the argue markers pass through the column too, and they are colourful:
# the game's copy gets grey ones, so nothing but a present can be mistaken for one.
AREA=(420 155 70 495)
COLOURFUL_SPREAD=100
# A present shows several hundred such pixels, even a sliver of one at the column's top dozens;
# the empty column shows none.
PRESENT_PIXELS=30
WATCH_PICTURES=4
INTRO_SECONDS=5.5
# Longer than the X server's delay before it repeats a held key (660 ms by default).
HOLD_SECONDS=1.5
# A dropped present has fallen out of the window 76 steps (1.9 s) later.
FALL_SECONDS=2.5

THIEF_PID=""
trap 'if [ -n "$THIEF_PID" ]; then kill "$THIEF_PID" 2>/dev/null || true; fi; cleanup' EXIT

colourful_pixels() {
    local x="${AREA[0]}" y="${AREA[1]}" w="${AREA[2]}" h="${AREA[3]}"
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk -v spread="$COLOURFUL_SPREAD" '{
            hi = $1; lo = $1
            if ($2 > hi) hi = $2; if ($3 > hi) hi = $3
            if ($2 < lo) lo = $2; if ($3 < lo) lo = $3
            if (hi - lo > spread) n++
        } END { print n + 0 }'
}

# Watches the column for $1 seconds, at least WATCH_PICTURES pictures, as fast as they come (about
# every 0.2 s on a quiet machine; they are looked at afterwards); prints the most
# present-coloured pixels seen in one picture.
most_colourful() {
    local until_ms=$(($(date +%s%3N) + ${1%.*} * 1000)) most=0 n taken=0 picture
    while [ "$(date +%s%3N)" -lt "$until_ms" ] || [ "$taken" -lt "$WATCH_PICTURES" ]; do
        taken=$((taken + 1))
        shot "watch-$taken"
        sleep 0.1
    done
    for picture in "$WORK"/watch-*.png; do
        n="$(colourful_pixels "$picture")"
        [ "$n" -gt "$most" ] && most="$n"
    done
    rm -f "$WORK"/watch-*.png
    echo "$most"
}

focus() { xdotool windowfocus --sync "$1" || fail "could not give the focus to window $1"; }

expect_no_present() {
    local seen
    seen="$(most_colourful 3)"
    echo "$1: at most $seen present-coloured pixels under the sleigh"
    [ "$seen" -lt "$PRESENT_PIXELS" ] || fail "$1: a present fell without a press"
}

expect_running() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "$1: the game ended"
    echo "$1: the game is still running"
}

# Grey pictures of the same shapes keep the street as it is, without its colours.
grey_street() {
    local picture
    for picture in "$COPY"/media/house*.png "$COPY"/media/argue*.png; do
        convert "$picture" -colorspace Gray -colorspace sRGB "PNG32:$picture" ||
            fail "could not grey $picture"
    done
}

game_copy focus
grey_street
start_game "$COPY/run"
wait_window
xmessage -geometry 240x60+1020+0 "takes the focus" &
THIEF_PID=$!
THIEF="$(timeout 20 xdotool search --sync --onlyvisible --class Xmessage | head -1)" ||
    fail "the focus-taking window did not appear"
focus "$WINDOW"
# The yellow intro texts drift through the column during the first 200 steps.
sleep "$INTRO_SECONDS"

# The watch itself must see a real present, and must not see one in the empty sky.
expect_no_present "before any press"
xdotool key space
seen="$(most_colourful 2)"
echo "a real press: $seen present-coloured pixels under the sleigh"
[ "$seen" -ge "$PRESENT_PIXELS" ] || fail "the watch did not see a present after a real press"
sleep "$FALL_SECONDS"

# Space goes down in the game (one present, rightly), stays held while another window has the
# focus, long enough for the X server to repeat it there, is released there, and the game gets
# the focus back.
xdotool keydown space
sleep 0.2
focus "$THIEF"
sleep "$HOLD_SECONDS"
xdotool keyup space
focus "$WINDOW"
sleep "$FALL_SECONDS"
expect_no_present "Space held, focus lost, released elsewhere"

# Space pressed in another window and still held when the game gets the focus, for longer than
# the X server waits before repeating it into the game, then released there.
focus "$THIEF"
xdotool keydown space
sleep 0.2
focus "$WINDOW"
sleep "$HOLD_SECONDS"
xdotool keyup space
expect_no_present "Space pressed elsewhere, held into the game"

# Escape pressed and released in another window.
focus "$THIEF"
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
focus "$WINDOW"
sleep 1
expect_running "Escape pressed and released elsewhere"

# Keys still work after all this: a press drops a present, and Escape ends the game cleanly.
xdotool key space
seen="$(most_colourful 2)"
echo "a real press afterwards: $seen present-coloured pixels under the sleigh"
[ "$seen" -ge "$PRESENT_PIXELS" ] || fail "Space no longer drops a present"
xdotool key --delay 200 Escape
wait_exit 5
expect_clean_end "Escape in the game" 0
echo "PASS"
