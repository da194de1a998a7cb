#!/usr/bin/env bash
# After Space a present shows below the sleigh.
source "$(dirname "$0")/lib.sh"

# Where a dropped present is about 0.6 s after the drop: under the sleigh's sack.
AREA=(420 150 70 120)

start_game
wait_window
sleep 0.3
shot before
xdotool key space
sleep 0.6
shot after
changed="$(count_changed "$WORK/before.png" "$WORK/after.png" "${AREA[@]}")"
echo "pixels changed under the sleigh: $changed"
[ "${changed:-0}" -ge 600 ] || fail "no present appeared under the sleigh"
echo "PASS"
