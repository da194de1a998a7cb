#!/usr/bin/env bash
# The window's close button (a WM_DELETE_WINDOW request) ends the game with status 0.
source "$(dirname "$0")/lib.sh"

# The close request is looked at after each step.
CLOSE_STEPS=2

start_game
wait_window
wait_playing
request_close
wait_exit "$CLOSE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "the close request ended the game with status $EXIT_STATUS"
echo "PASS"
