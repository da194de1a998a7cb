#!/usr/bin/env bash
# The window is the scene's size and shows the yellow intro texts; holding Escape ends the game with 0.
source "$(dirname "$0")/lib.sh"

# Escape is looked at once per step and ends the game before the next step is drawn.
ESCAPE_STEPS=2

start_game
wait_window
geometry="$(x_call xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p')"
size="${SCENE_WIDTH}x$SCENE_HEIGHT"
[ "$geometry" = "$size" ] || fail "window is $geometry, not $size"

wait_playing
echo "yellow intro pixels: $COUNT"

hold_until_exit Escape "$ESCAPE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the game with status $EXIT_STATUS"
echo "PASS"
