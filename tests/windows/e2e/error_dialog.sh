#!/usr/bin/env bash
# Under Wine a broken picture shows the error dialog, titled like the game and naming the file;
# pressing its button ends the game with status 1.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"

PICTURE=house3.png
DIALOG_SECONDS=60

broken_copy broken "$PICTURE"
"$WINE_RUN" "$WINE_PREFIX_DIR" "$BROKEN_GAME" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
# The dialog is titled like the game's window.
wait_window "$DIALOG_SECONDS"
texts=""
for _ in $(seq 10); do
    texts="$(timeout 30 "$WINE_RUN" "$WINE_PREFIX_DIR" "$READ_DIALOG" Schlittenpost 2>&1)" && break
    sleep 0.5
done
echo "the dialog says: $(tr '\r\n' '  ' <<<"$texts")"
grep -q "$PICTURE" <<<"$texts" || fail "the dialog does not name $PICTURE"
wait_exit 30
[ "$EXIT_STATUS" -eq 1 ] || fail "the game ended with status $EXIT_STATUS after the dialog"
echo "PASS"
