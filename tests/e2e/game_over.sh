#!/usr/bin/env bash
# Left alone, the game shows "Game over" when the time is used up and ends by itself with 0.
source "$(dirname "$0")/lib.sh"

# 80 seconds of play, then the game-over texts fade for about five seconds.
start_game
wait_window
sleep 81.5
shot game-over
yellow="$(count_colour "$WORK/game-over.png" 350 150 300 300 255 255 0)"
echo "yellow game-over pixels: $yellow"
[ "$yellow" -ge 100 ] || fail "\"Game over\" is not shown ($yellow yellow pixels)"
wait_exit 15
[ "$EXIT_STATUS" -eq 0 ] || fail "the game over ended with status $EXIT_STATUS"
echo "PASS"
