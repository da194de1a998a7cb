#!/usr/bin/env bash
# On Wayland (SDL's wayland driver in a headless sway) the game's window tiled to sway's size
# shows the whole scene as large as it allows, and so it does tiled beside another window and
# alone again, floating, and floating resized wide and tall; a close from the compositor
# (swaymsg kill) ends the game with 0.
source "$(dirname "$0")/wayland_lib.sh"

# A window floated takes the size it opened at; then it is resized, wide and tall.
OPEN_SIZE="${SCENE_WIDTH}x${SCENE_HEIGHT}"
FLOATING_SIZES=(1200x500 450x700)
CLOSE_STEPS=2

start_game
wait_window
tiled=("$WIDTH" "$HEIGHT")
echo "tiled by sway to ${WIDTH}x${HEIGHT}"
await_whole tiled "${tiled[@]}"
# Another window opened beside it (a second game): sway tiles the two side by side.
start_other_game
deadline="$(deadline_for_steps "$SETTLE_STEPS")"
read_area
while [ "$WIDTH" -ge "${tiled[0]}" ] && before "$deadline"; do
    sleep "$LOOK_PAUSE"
    read_area
done
[ "$WIDTH" -lt "${tiled[0]}" ] || fail "sway did not tile the game beside another window"
echo "tiled beside another window to ${WIDTH}x${HEIGHT}"
await_whole "tiled beside another window" "$WIDTH" "$HEIGHT"
close_other_game "$CLOSE_STEPS"
await_whole "tiled alone again" "${tiled[@]}"
# Without its border and title, the size sway gives a floating window is its drawable part's.
sway_window "floating enable, border none"
# A resize sent before the game has drawn at its floating size is lost: sway takes the size the
# game then draws at.
await_whole "floating" "${OPEN_SIZE%x*}" "${OPEN_SIZE#*x}"
for size in "${FLOATING_SIZES[@]}"; do
    sway_window "resize set ${size%x*} ${size#*x}, move position 0 0"
    await_whole "floating at $size" "${size%x*}" "${size#*x}"
done
sway_window kill
wait_exit "$CLOSE_STEPS"
[ "$EXIT_STATUS" -eq 0 ] || fail "the compositor's close ended the game with status $EXIT_STATUS"
echo "PASS"
