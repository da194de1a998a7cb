#!/usr/bin/env bash
# SIGTERM and SIGINT during play end the game as the window's close request does: status 0,
# nothing on stderr, no crash and no core file. SDL turns both signals into a quit request,
# which the game answers after the step it is in.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/faults_lib.sh"

for signal in TERM INT; do
    game_copy "sig$signal"
    start_game "$COPY/run"
    wait_window
    sleep 1
    # In the middle of play: a present in the air, Space just pressed.
    xdotool key space
    sleep 0.3
    kill -s "$signal" "$GAME_PID"
    wait_exit 5
    expect_clean_end "SIG$signal" 0
    [ ! -s "$WORK/err" ] || fail "SIG$signal: the game wrote to stderr: $(cat "$WORK/err")"
    echo "SIG$signal during play: status 0, no message, no core"
done

# The close request, for comparison: the same clean end.
game_copy close
start_game "$COPY/run"
wait_window
sleep 1
"$SEND_CLOSE" "$WINDOW" || fail "could not send the close request"
wait_exit 5
expect_clean_end "close request" 0
echo "close request during play: status 0"
echo "PASS"
