#!/usr/bin/env bash
# Under Wine the HUD shows the score and the time in white at the top left, and the street shows
# houses: warm lit windows and walls below the sky.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"

HUD_AREA=(0 0 200 50)
HUD_WHITE=80
STREET_AREA=(0 400 "$SCENE_WIDTH" 250)
HOUSE_WARM=2000
# Pictures a little apart until one shows both, for this long at most: the first house comes in
# from the right edge, and a busy machine slows the game (and Wine's start) down.
PICTURE_GAP=0.5
LOOK_SECONDS=30

start_game
wait_window
hud=0 house=0 picture=0
deadline=$((SECONDS + LOOK_SECONDS))
while [ "$SECONDS" -lt "$deadline" ] && { [ "$hud" -lt "$HUD_WHITE" ] || [ "$house" -lt "$HOUSE_WARM" ]; }; do
    sleep "$PICTURE_GAP"
    picture=$((picture + 1))
    shot "street-$picture"
    white="$(count_colour "$WORK/street-$picture.png" "${HUD_AREA[@]}" 255 255 255)"
    warm="$(count_warm "$WORK/street-$picture.png" "${STREET_AREA[@]}")"
    [ "$white" -gt "$hud" ] && hud="$white"
    [ "$warm" -gt "$house" ] && house="$warm"
done
# Escape is looked at once per step and ends the game before the next step is drawn.
hold_until_exit Escape 2

echo "white HUD pixels: at most $hud; warm house pixels: at most $house; in $picture pictures"
[ "$hud" -ge "$HUD_WHITE" ] || fail "the HUD is not shown"
[ "$house" -ge "$HOUSE_WARM" ] || fail "no house is shown"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the game with status $EXIT_STATUS"
echo "PASS"
