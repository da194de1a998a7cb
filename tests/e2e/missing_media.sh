#!/usr/bin/env bash
# A picture that is missing or broken stops the game before its window opens, with status 1 and
# a message that names the file.
source "$(dirname "$0")/lib.sh"

media="$(dirname "$GAME")/media"

# Each case: the file to spoil and how.
check_case() {
    local file="$1" how="$2"
    local game_dir="$WORK/game-$how"
    mkdir -p "$game_dir"
    cp "$GAME" "$game_dir/"
    cp -r "$media" "$game_dir/media"
    case "$how" in
        missing) rm "$game_dir/media/$file" ;;
        empty) : >"$game_dir/media/$file" ;;
        truncated) head -c 200 "$media/$file" >"$game_dir/media/$file" ;;
        not-png) echo "not a picture" >"$game_dir/media/$file" ;;
    esac
    start_game "$game_dir/$(basename "$GAME")"
    wait_exit 10
    [ "$EXIT_STATUS" -eq 1 ] || fail "$how $file: status $EXIT_STATUS, expected 1"
    grep -q "$file" "$WORK/err" || fail "$how $file: the message does not name the file"
    echo "$how $file: $(head -1 "$WORK/err")"
}

check_case house3.png missing
check_case argue2.png empty
check_case background.png truncated
check_case sleigh.png not-png
echo "PASS"
