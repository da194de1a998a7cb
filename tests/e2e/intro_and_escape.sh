#!/usr/bin/env bash
# The window is 1000 x 650 and shows the yellow intro texts; holding Escape ends the game with 0.
source "$(dirname "$0")/lib.sh"

start_game
wait_window
geometry="$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p')"
[ "$geometry" = "1000x650" ] || fail "window is $geometry, not 1000x650"

sleep 0.5
shot intro
yellow="$(count_colour "$WORK/intro.png" 300 200 600 180 255 255 0)"
echo "yellow intro pixels: $yellow"
[ "$yellow" -ge 100 ] || fail "the yellow intro texts are not shown ($yellow yellow pixels)"

xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the game with status $EXIT_STATUS"
echo "PASS"
