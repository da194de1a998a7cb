#!/usr/bin/env bash
# Left alone, the game shows "Game over" when the time is used up and ends by itself with 0.
source "$(dirname "$0")/lib.sh"

# 80 seconds of play (longer on a busy machine: the game slows down rather than skip steps),
# then the game-over texts fade for about five seconds.
PLAY_SECONDS=78
LONGEST_WAIT=60

start_game
wait_window
sleep "$PLAY_SECONDS"
seen=0
for _ in $(seq "$LONGEST_WAIT"); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    shot game-over 2>/dev/null || break
    yellow="$(count_colour "$WORK/game-over.png" 350 150 300 300 255 255 0)"
    if [ "$yellow" -ge 100 ]; then
        seen=1
        echo "yellow game-over pixels: $yellow"
        break
    fi
    sleep 1
done
[ "$seen" -eq 1 ] || fail "\"Game over\" was not shown"
wait_exit 15
[ "$EXIT_STATUS" -eq 0 ] || fail "the game over ended with status $EXIT_STATUS"
echo "PASS"
