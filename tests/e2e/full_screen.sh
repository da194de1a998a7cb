#!/usr/bin/env bash
# F11 and Alt+Enter each make the window full screen, on the screen's own size, with the whole
# scene in it, and back to the size the window had before; holding Escape in full screen ends
# the game with 0.
source "$(dirname "$0")/window_lib.sh"

# Another size than the one the window opens at, so that "back" is told from "as opened".
WINDOW_SIZE=(1400 900)
TOGGLES=(F11 alt+Return)
ESCAPE_STEPS=2

start_game
wait_window
resize_window "${WINDOW_SIZE[@]}"
await_whole "a window of ${WINDOW_SIZE[0]}x${WINDOW_SIZE[1]}" "${WINDOW_SIZE[@]}"
for key in "${TOGGLES[@]}"; do
    press "$key"
    await_whole "full screen after $key" "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
    press "$key"
    await_whole "back in the window after $key" "${WINDOW_SIZE[@]}"
done
press F11
await_whole "full screen for Escape" "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
hold_until_exit Escape "$ESCAPE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape in full screen ended the game with status $EXIT_STATUS"
echo "PASS"
