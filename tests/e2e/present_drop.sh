#!/usr/bin/env bash
# After Space a present shows below the sleigh, where none was before.
source "$(dirname "$0")/lib.sh"

# Right under the sleigh's sack, where a dropped present shows for its first 35 steps, and above
# the houses' roofs. Presents are red, green and blue; the night sky, hills and snow there are
# grey or blue, so a pixel whose strongest channel beats its weakest by more than
# COLOURFUL_SPREAD belongs to a present. The yellow intro texts drift through during the first
# 200 steps: yellows do not count (tests/tools/look.c, rule unyellow).
AREA=(420 155 70 95)
PRESENT_STEPS=35
COLOURFUL_SPREAD=100
# A whole present shows about 500 such pixels, the sliver of one at the top of the rectangle in
# its first step over a hundred; the scene without one shows none.
PRESENT_PIXELS=30

start_game
wait_window
wait_playing
look before "${AREA[@]}" unyellow "$COLOURFUL_SPREAD" || fail "could not look under the sleigh"
echo "before Space: $COUNT present-coloured pixels under the sleigh"
[ "$COUNT" -lt "$PRESENT_PIXELS" ] || fail "something present-coloured is under the sleigh before Space"

x_call xdotool key space || fail "could not press Space"
await_look after "$PRESENT_STEPS" -ge "$PRESENT_PIXELS" "${AREA[@]}" unyellow "$COLOURFUL_SPREAD" ||
    fail "no present appeared under the sleigh (at most $COUNT present-coloured pixels)"
echo "after Space: $COUNT present-coloured pixels under the sleigh"
echo "PASS"
