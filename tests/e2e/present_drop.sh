#!/usr/bin/env bash
# After Space a present shows below the sleigh.
source "$(dirname "$0")/lib.sh"

# Where a dropped present is in the first second after the drop: under the sleigh's sack.
AREA=(420 150 70 120)
# A present changes over a thousand pixels there; snow and the drifting intro texts far fewer.
PRESENT_CHANGE=600
# Pictures taken after the press, about 0.3 s apart: a busy machine may take a picture late, when
# the present has already fallen further.
AFTER_PICTURES=3

start_game
wait_window
sleep 0.3
shot before
xdotool key space
most=0
for picture in $(seq "$AFTER_PICTURES"); do
    sleep 0.3
    shot "after-$picture"
done
for picture in $(seq "$AFTER_PICTURES"); do
    changed="$(count_changed "$WORK/before.png" "$WORK/after-$picture.png" "${AREA[@]}")"
    [ "${changed:-0}" -gt "$most" ] && most="${changed:-0}"
done
echo "pixels changed under the sleigh: at most $most"
[ "$most" -ge "$PRESENT_CHANGE" ] || fail "no present appeared under the sleigh"
echo "PASS"
