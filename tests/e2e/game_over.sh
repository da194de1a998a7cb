#!/usr/bin/env bash
# Left alone, the game shows "Game over" when the time is used up and ends by itself with 0.
source "$(dirname "$0")/lib.sh"

# 80 s of play are 3200 steps; the game over then runs 201 steps while its texts rise and fade.
# As the game never runs faster than 40 steps per second, neither can come sooner.
PLAY_STEPS=3200
GAME_OVER_STEPS=201
# "Game over" at (400, 400) and the score below it rise one pixel per step and stay pure yellow
# for 100 steps: inside this rectangle.
GAME_OVER_AREA=(390 290 150 150)
GAME_OVER_PIXELS=100
# A look at the still-running game now and then while the play time runs down.
PLAY_CHECK_SECONDS=1

# The window closes as the game ends, perhaps during a look, which then fails.
CLOSING_STEPS=2

started_ms="$(now_ms)"
deadline="$(deadline_for_steps $((PLAY_STEPS + GAME_OVER_STEPS)))"
start_game
wait_window
earliest_ms=$((started_ms + PLAY_STEPS * 1000 / STEPS_PER_SECOND))
while game_running && before "$earliest_ms"; do sleep "$PLAY_CHECK_SECONDS"; done
game_running || fail "the game ended after $(($(now_ms) - started_ms)) ms, before its play time was up"

: >"$WORK/counts"
while game_running && before "$deadline"; do
    if look game-over "${GAME_OVER_AREA[@]}" exact "$YELLOW" 2>/dev/null; then echo "$COUNT" >>"$WORK/counts"; fi
    sleep "$LOOK_PAUSE"
done
before "$deadline" || fail "the game did not end within the time of $((PLAY_STEPS + GAME_OVER_STEPS)) steps"
wait_exit "$CLOSING_STEPS"
ended_ms="$(now_ms)"

most="$(sort -n "$WORK/counts" | tail -1)"
shown="$(awk -v least="$GAME_OVER_PIXELS" '$1 >= least' "$WORK/counts" | wc -l)"
echo "$(wc -l <"$WORK/counts") looks from second $(((earliest_ms - started_ms) / 1000))" \
    "to the end at second $(((ended_ms - started_ms) / 1000)); $shown showed \"Game over\"," \
    "with at most ${most:-0} yellow pixels"
[ "$shown" -gt 0 ] || fail "\"Game over\" was not shown"
[ "$EXIT_STATUS" -eq 0 ] || fail "the game over ended with status $EXIT_STATUS"
[ $((ended_ms - started_ms)) -ge $(((PLAY_STEPS + GAME_OVER_STEPS) * 1000 / STEPS_PER_SECOND)) ] ||
    fail "the game ended after $((ended_ms - started_ms)) ms, sooner than its steps allow"
echo "PASS"
