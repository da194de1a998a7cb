#!/usr/bin/env bash
# The window's close button (a WM_DELETE_WINDOW request) ends the game with status 0.
source "$(dirname "$0")/lib.sh"

start_game
wait_window
sleep 0.5
"$SEND_CLOSE" "$WINDOW" || fail "could not send the close request"
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the close request ended the game with status $EXIT_STATUS"
echo "PASS"
