# Shared by the tests of the game's window at other sizes: looks at the whole window until the
# judge (tests/tools/judge_scene) finds the whole scene in it, drawn as large as the window
# allows with its shape kept, the rest one plain letterbox colour. Sourced after tests/e2e/lib.sh;
# the test sets JUDGE to the judge and defines window_picture NAME, which saves a picture of the
# whole window as a binary PPM in LAST_LOOK (and counts it in LOOKS), and sets WIDTH and HEIGHT
# to the window's size it was taken at; or returns 1.

# A resize or a change to full screen takes the game a step or two to follow; a busy machine
# slows that down. The picture must stay whole for this many looks in a row.
SETTLE_STEPS=80
WHOLE_IN_A_ROW=3
# The game goes on stepping at any size: a later whole look differs from the first by at least
# this many pixels (houses scroll, snow falls, the clock runs).
MOVED_PIXELS=10
JUDGE_SECONDS=30
# A picture of a whole window and its judgement cost far more than lib.sh's looks at a corner:
# fewer of them leave the cores to the game.
SCENE_LOOK_PAUSE=0.1
# A folder named here keeps each case's last whole look, to be seen by a person.
KEEP_LOOKS="${E2E_KEEP_LOOKS:-}"

# Judges LAST_LOOK; sets VERDICT to the judge's line. Fails the test when the judge cannot judge.
judge_look() {
    local status=0
    VERDICT="$(timeout "$JUDGE_SECONDS" "$JUDGE" "$LAST_LOOK" 2>&1)" || status=$?
    [ "$status" -le 1 ] || fail "the judge could not judge $LAST_LOOK: $VERDICT"
    return "$status"
}

# Waits until the window is W x H and the scene is whole in WHOLE_IN_A_ROW looks in a row, and
# a later whole look shows the game moved on, within the deadline for SETTLE_STEPS steps; prints
# the verdict. NAME names the case in the looks and the messages:
#     await_whole NAME W H
await_whole() {
    local name="$1" size="$2x$3" deadline streak=0 first=""
    deadline="$(deadline_for_steps "$SETTLE_STEPS")"
    VERDICT="no look taken"
    while before "$deadline"; do
        if ! window_picture "$name"; then
            # A window on its way (openbox slides a restored window in from off the screen).
            VERDICT="could not look at the game's window"
            streak=0
            first=""
        elif [ "${WIDTH}x${HEIGHT}" != "$size" ]; then
            # A resize is under way: the window system has not sized the window yet.
            VERDICT="the window is ${WIDTH}x${HEIGHT}, not $size"
            streak=0
            first=""
        elif judge_look; then
            streak=$((streak + 1))
            [ -n "$first" ] || first="$LAST_LOOK"
            if [ "$streak" -ge "$WHOLE_IN_A_ROW" ] &&
                [ "$(count_changed "$first" "$LAST_LOOK")" -ge "$MOVED_PIXELS" ]; then
                echo "$name: $VERDICT"
                [ -z "$KEEP_LOOKS" ] || cp "$LAST_LOOK" "$KEEP_LOOKS/${name// /_}.ppm"
                return 0
            fi
        else
            streak=0
            first=""
        fi
        sleep "$SCENE_LOOK_PAUSE"
    done
    [ "$streak" -eq 0 ] ||
        fail "$name: the scene was whole but did not move on in $SETTLE_STEPS steps"
    fail "$name: the scene is not whole in the last look: $VERDICT"
}
