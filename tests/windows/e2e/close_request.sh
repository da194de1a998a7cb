#!/usr/bin/env bash
# Under Wine the window's close button (a WM_DELETE_WINDOW request) ends the game with status 0.
# Wine may replace the game's X window just after it first shows (xdotool and send_close then
# meet a window that is gone), so the window is looked up again for each try of the request.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"

TRIES=40

start_game
sent=0
for _ in $(seq "$TRIES"); do
    sleep 0.5
    WINDOW="$(timeout 10 xdotool search --onlyvisible --name '^Schlittenpost$' | head -1)" || continue
    if "$SEND_CLOSE" "$WINDOW" 2>/dev/null; then sent=1; break; fi
done
[ "$sent" -eq 1 ] || fail "could not send the close request"
wait_exit 15
[ "$EXIT_STATUS" -eq 0 ] || fail "the close request ended the game with status $EXIT_STATUS"
echo "PASS"
