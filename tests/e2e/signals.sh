#!/usr/bin/env bash
# SIGTERM and SIGINT during play end the game as the window's close request does: status 0,
# nothing on stderr, no crash and no core file. SDL turns both signals into a quit request,
# which the game answers after the step it is in.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/faults_lib.sh"

# Right under the sleigh's sack, where a dropped present shows for its first 30 steps. Presents
# are red, green and blue, the sky there grey and blue: a present is the only thing whose
# strongest channel beats its weakest by COLOURFUL_SPREAD, leaving out the yellow intro texts.
AREA=(420 155 70 70)
PRESENT_STEPS=30
COLOURFUL_SPREAD=100
PRESENT_PIXELS=30
QUIT_STEPS=2

# In the middle of play: the game has drawn its first steps, Space was pressed and the present
# is in the air.
start_in_play() {
    start_game "$COPY/run"
    wait_window
    wait_playing
    x_call xdotool key space || fail "could not press Space"
    await_look present "$PRESENT_STEPS" -ge "$PRESENT_PIXELS" "${AREA[@]}" \
        unyellow "$COLOURFUL_SPREAD" || fail "$1: Space dropped no present"
}

for signal in TERM INT; do
    game_copy "sig$signal"
    start_in_play "SIG$signal"
    kill -s "$signal" "$GAME_PID"
    wait_exit "$QUIT_STEPS"
    expect_clean_end "SIG$signal" 0
    [ ! -s "$WORK/err" ] || fail "SIG$signal: the game wrote to stderr: $(cat "$WORK/err")"
    echo "SIG$signal during play: status 0, no message, no core"
done

# The close request, for comparison: the same clean end.
game_copy close
start_in_play "close request"
request_close
wait_exit "$QUIT_STEPS"
expect_clean_end "close request" 0
echo "close request during play: status 0"
echo "PASS"
