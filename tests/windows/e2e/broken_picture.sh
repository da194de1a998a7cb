#!/usr/bin/env bash
# Under Wine a picture that cannot be decoded stops the game before its window opens: status 1
# and a message naming the file on stderr (the dialog is left out here).
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/windows_lib.sh"

# One picture of each kind the game loads, from the background to the last argue marker.
PICTURES=(background.png sleigh.png present2.png house4.png argue3.png)

for picture in "${PICTURES[@]}"; do
    broken_copy "broken-${picture%.png}" "$picture"
    SCHLITTENPOST_NO_DIALOG=1 timeout 60 "$WINE_RUN" "$WINE_PREFIX_DIR" "$BROKEN_GAME" \
        >"$WORK/out" 2>"$WORK/err" && status=0 || status=$?
    echo "$picture: status $status, stderr: $(tr '\n' ' ' <"$WORK/err")"
    [ "$status" -eq 1 ] || fail "$picture: status $status, expected 1"
    grep -q "$picture" "$WORK/err" || fail "$picture: the message does not name the file"
done
echo "PASS"
