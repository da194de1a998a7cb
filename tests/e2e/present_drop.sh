#!/usr/bin/env bash
# After Space a present shows below the sleigh.
source "$(dirname "$0")/lib.sh"

# Where a dropped present is in its first 40 steps: under the sleigh's sack.
AREA=(420 150 70 120)
PRESENT_STEPS=40
# A present changes over a thousand pixels there; snow far fewer.
PRESENT_CHANGE=600
# The first intro text rises into the rectangle after about 56 steps and changes hundreds of
# pixels by itself: the watch ends when its yellow shows there, and that look is not judged.

start_game
wait_window
wait_playing
look before "${AREA[@]}" exact "$YELLOW" || fail "could not look under the sleigh"
before_look="$LAST_LOOK"
[ "$COUNT" -eq 0 ] || fail "the intro texts are under the sleigh already, in the first steps"

x_call xdotool key space || fail "could not press Space"
after_looks=()
deadline="$(deadline_for_steps "$PRESENT_STEPS")"
while before "$deadline"; do
    look after "${AREA[@]}" exact "$YELLOW" || fail "could not look under the sleigh"
    [ "$COUNT" -eq 0 ] || break
    after_looks+=("$LAST_LOOK")
    sleep "$LOOK_PAUSE"
done

most=0
for after_look in "${after_looks[@]}"; do
    changed="$(count_changed "$before_look" "$after_look")"
    [ "${changed:-0}" -gt "$most" ] && most="${changed:-0}"
    [ "$most" -ge "$PRESENT_CHANGE" ] && break
done
echo "pixels changed under the sleigh: $most (the first look past $PRESENT_CHANGE, else the most" \
    "of ${#after_looks[@]} looks)"
[ "$most" -ge "$PRESENT_CHANGE" ] || fail "no present appeared under the sleigh"
echo "PASS"
