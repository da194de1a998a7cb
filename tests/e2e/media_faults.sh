#!/usr/bin/env bash
# Every picture of media/ spoiled in turn, in every way a copy goes wrong: missing, corrupt
# (bytes overwritten in its middle), truncated to half, empty, and replaced by a PNG that
# declares 20000 x 20000 pixels. Each time the game ends with status 1 and one line on stderr
# that names the file, and never crashes or dumps core.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/faults_lib.sh"

BOMB="$(dirname "$0")/../fixtures/declares_20000x20000.png"
[ -f "$BOMB" ] || fail "the fixture $BOMB is missing"
CORRUPT_BYTES=64
# A spoiled picture stops the game while it loads, before its first step: the wait allows only
# the slack a loaded machine needs to start a program.
REFUSAL_STEPS=0

spoil() {
    local how="$1" target="$2"
    case "$how" in
        missing) rm "$target" ;;
        corrupt)
            local size
            size="$(stat -c %s "$target")"
            head -c "$CORRUPT_BYTES" /dev/zero | tr '\0' '\377' |
                dd of="$target" bs=1 seek=$((size / 2)) conv=notrunc status=none
            ;;
        truncated)
            local size
            size="$(stat -c %s "$target")"
            truncate -s $((size / 2)) "$target"
            ;;
        empty) : >"$target" ;;
        huge) cp "$BOMB" "$target" ;;
    esac
}

cases=0
for picture in "$(dirname "$GAME")"/media/*.png; do
    file="$(basename "$picture")"
    for how in missing corrupt truncated empty huge; do
        game_copy "$how-$file"
        spoil "$how" "$COPY/media/$file"
        start_game "$COPY/run"
        wait_exit "$REFUSAL_STEPS"
        expect_clean_end "$how $file" 1
        message="$(cat "$WORK/err")"
        [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$how $file: expected one line, got: $message"
        [[ "$message" == "schlittenpost: media/$file: "* ]] ||
            fail "$how $file: the message does not name the file first: $message"
        if [ "$how" = huge ]; then
            grep -q "is over the limit of" "$WORK/err" ||
                fail "$how $file: the message does not say the picture is too large: $message"
        fi
        echo "$how $file: $message"
        rm -rf "$COPY"
        cases=$((cases + 1))
    done
done
echo "$cases fault cases, all refused with status 1"
echo "PASS"
