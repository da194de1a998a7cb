#!/usr/bin/env bash
# On Wayland, F11 and Alt+Enter each make the game's window full screen with the whole scene in
# it and back to the tiled size it had; so does sway's own full screen; holding Escape in full
# screen ends the game with 0.
source "$(dirname "$0")/wayland_lib.sh"

TOGGLES=(F11 alt+Return)
ESCAPE_STEPS=2

start_game
wait_window
tiled=("$WIDTH" "$HEIGHT")
await_whole tiled "${tiled[@]}"
for key in "${TOGGLES[@]}"; do
    press "$key"
    await_whole "full screen after $key" "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
    press "$key"
    await_whole "back tiled after $key" "${tiled[@]}"
done
sway_window "fullscreen enable"
await_whole "full screen by sway" "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
hold_until_exit Escape "$ESCAPE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape in full screen ended the game with status $EXIT_STATUS"
echo "PASS"
