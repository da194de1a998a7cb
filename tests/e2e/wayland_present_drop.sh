#!/usr/bin/env bash
# On Wayland, Space typed by wtype reaches the game as Space: a present shows below the sleigh,
# where none was before. The window floats at its own 1000 x 650, so the scene is at its own
# size and the place below the sleigh is that of tests/e2e/present_drop.sh.
source "$(dirname "$0")/wayland_lib.sh"

OPEN_SIZE="${SCENE_WIDTH}x${SCENE_HEIGHT}"
# Right under the sleigh's sack, above the houses' roofs, in the scene's pixels; a present
# shows there for its first 35 steps. As tests/tools/look.c's rule unyellow: a pixel counts when
# its strongest channel beats its weakest by more than COLOURFUL_SPREAD and it is no yellow (the
# intro texts drift through), which the night sky, hills and snow never do and a present does.
BELOW_SLEIGH=(420 155 70 95)
PRESENT_STEPS=35
COLOURFUL_SPREAD=100
YELLOW_RED_GREEN_GAP=60
PRESENT_PIXELS=30

# Counts the colourful pixels of the rectangle X Y W H of the game's scene; sets COUNT.
look_below_sleigh() {
    read_area
    local corner="${AREA% *}" x="$1" y="$2" w="$3" h="$4"
    LOOKS=$((LOOKS + 1))
    LAST_LOOK="$WORK/looks/below-sleigh-$LOOKS.ppm"
    x_call grim -g "$((${corner%,*} + x)),$((${corner#*,} + y)) ${w}x${h}" -t ppm "$LAST_LOOK" ||
        fail "could not look below the sleigh"
    COUNT="$(convert "$LAST_LOOK" -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk -v spread="$COLOURFUL_SPREAD" -v gap="$YELLOW_RED_GREEN_GAP" '
            { high = $1; low = $1
              for (c = 2; c <= 3; c++) { if ($c > high) high = $c; if ($c < low) low = $c }
              red_green = $1 > $2 ? $1 - $2 : $2 - $1
              yellow = $3 <= $1 && $3 <= $2 && red_green <= gap
              if (high - low > spread && !yellow) n++ }
            END { print n + 0 }')"
}

start_game
wait_window
# sway's commands to a window that has not drawn at its tiled size yet are lost, as a resize is.
await_whole tiled "$WIDTH" "$HEIGHT"
# Without its border and title, the size sway gives a floating window is its drawable part's.
sway_window "floating enable, border none"
await_whole "floating" "${OPEN_SIZE%x*}" "${OPEN_SIZE#*x}"
look_below_sleigh "${BELOW_SLEIGH[@]}"
echo "before Space: $COUNT present-coloured pixels under the sleigh"
[ "$COUNT" -lt "$PRESENT_PIXELS" ] || fail "something present-coloured is under the sleigh before Space"

press space
deadline="$(deadline_for_steps "$PRESENT_STEPS")"
look_below_sleigh "${BELOW_SLEIGH[@]}"
while [ "$COUNT" -lt "$PRESENT_PIXELS" ] && before "$deadline"; do
    sleep "$LOOK_PAUSE"
    look_below_sleigh "${BELOW_SLEIGH[@]}"
done
[ "$COUNT" -ge "$PRESENT_PIXELS" ] ||
    fail "no present appeared under the sleigh (the last look: $COUNT present-coloured pixels)"
echo "after Space: $COUNT present-coloured pixels under the sleigh"
echo "PASS"
