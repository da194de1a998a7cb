#!/usr/bin/env bash
# The window opens at 1000 x 650 with the whole scene in it; resized larger, smaller, tiny and
# tall, it shows the whole scene as large as it allows, centred, the rest one plain letterbox
# colour, and the game plays on at every size; minimised and restored, it draws the whole scene
# again; holding Escape then ends it with 0.
source "$(dirname "$0")/window_lib.sh"

# Larger, smaller, a window made tiny, and a tall one.
SIZES=(1400x900 500x400 120x80 600x900)
ESCAPE_STEPS=2

start_game
wait_window
await_opened_then_resized "${SIZES[@]}"
last="${SIZES[-1]}"
x_call xdotool windowminimize --sync "$WINDOW" || fail "could not minimise the window"
x_call xdotool windowactivate --sync "$WINDOW" 2>/dev/null || fail "could not restore the window"
await_whole "restored at $last" "${last%x*}" "${last#*x}"
hold_until_exit Escape "$ESCAPE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the game with status $EXIT_STATUS"
echo "PASS"
