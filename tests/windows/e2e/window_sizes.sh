#!/usr/bin/env bash
# Under Wine the window opens at 1000 x 650 with the whole scene in it; resized larger and
# smaller, and made full screen with Alt+Enter (Windows' own key for it) and back, it shows the
# whole scene as large as it allows, the rest one plain letterbox colour; holding Escape then
# ends the game with 0. The tests' display has no window manager: Wine places and sizes its
# windows itself, as Windows does.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"
JUDGE="$8"
source "$(dirname "$0")/../../e2e/scene_lib.sh"
source "$(dirname "$0")/../../e2e/x_window_lib.sh"

# Larger and smaller, each within the tests' screen of 1280 x 1024.
SIZES=(1200x900 640x480)
ESCAPE_STEPS=2

start_game
wait_window
await_opened_then_resized "${SIZES[@]}"
last="${SIZES[-1]}"
press alt+Return
await_whole "full screen after Alt+Enter" "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
press alt+Return
await_whole "back in the window after Alt+Enter" "${last%x*}" "${last#*x}"
hold_until_exit Escape "$ESCAPE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the game with status $EXIT_STATUS"
echo "PASS"
