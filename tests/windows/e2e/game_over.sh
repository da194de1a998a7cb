#!/usr/bin/env bash
# Under Wine, left alone, the game shows "Game over" when the time is used up and ends by itself
# with 0. The texts are at full strength for about two seconds only, so pictures are taken in a
# tight loop until the game ends and looked at afterwards: a busy machine cannot hide them.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"

# 80 seconds of play (longer on a busy machine: the game slows down rather than skip steps),
# then the game-over texts fade for about five seconds.
QUIET_SECONDS=70
LONGEST_WAIT_S=90
TEXT_AREA=(350 150 300 300)
GAME_OVER_YELLOW=100
LOOKED_AT=60

start_game
wait_window
sleep "$QUIET_SECONDS"
pictures=0
deadline=$((SECONDS + LONGEST_WAIT_S))
crop="${TEXT_AREA[2]}x${TEXT_AREA[3]}+${TEXT_AREA[0]}+${TEXT_AREA[1]}"
while kill -0 "$GAME_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    timeout 10 import -window "$WINDOW" -crop "$crop" "$WORK/late-$(printf %04d "$pictures").png" \
        2>/dev/null || continue
    pictures=$((pictures + 1))
    sleep 0.2
done
wait_exit 40  # the loop above ends with the game
[ "$EXIT_STATUS" -eq 0 ] || fail "the game over ended with status $EXIT_STATUS"

# The texts show at least five seconds before the end: the last pictures are enough.
most=0
for picture in $(ls "$WORK"/late-*.png | tail -n "$LOOKED_AT"); do
    yellow="$(count_exact_colour "$picture" ffff00)"
    [ "$yellow" -gt "$most" ] && most="$yellow"
done
echo "$pictures pictures in the last seconds; yellow game-over pixels: at most $most"
[ "$most" -ge "$GAME_OVER_YELLOW" ] || fail "\"Game over\" was not shown"
echo "PASS"
