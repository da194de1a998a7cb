#!/usr/bin/env bash
# Under Wine the HUD shows the score and the time in white at the top left, and the street shows
# houses: warm lit windows and walls below the sky.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"

HUD_AREA=(0 0 200 50)
HUD_WHITE=80
STREET_AREA=(0 400 1000 250)
HOUSE_WARM=2000
# Pictures a little apart: between two houses the street may be bare for a moment.
PICTURES=4

start_game
wait_window
for picture in $(seq "$PICTURES"); do
    sleep 0.5
    shot "street-$picture"
done
# Escape is looked at once per step and ends the game before the next step is drawn.
hold_until_exit Escape 2

hud=0 house=0
for picture in $(seq "$PICTURES"); do
    white="$(count_colour "$WORK/street-$picture.png" "${HUD_AREA[@]}" 255 255 255)"
    warm="$(count_warm "$WORK/street-$picture.png" "${STREET_AREA[@]}")"
    [ "$white" -gt "$hud" ] && hud="$white"
    [ "$warm" -gt "$house" ] && house="$warm"
done
echo "white HUD pixels: at most $hud; warm house pixels: at most $house"
[ "$hud" -ge "$HUD_WHITE" ] || fail "the HUD is not shown"
[ "$house" -ge "$HOUSE_WARM" ] || fail "no house is shown"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the game with status $EXIT_STATUS"
echo "PASS"
