# Shared by the fault tests, sourced after lib.sh: runs a private copy of the game (its program
# and media/) so a fault can be planted in the pictures, and checks how the program ended.

# The game allocates about 650 MiB of address space in a window under Xvfb; the declared
# 20000 x 20000 picture would need 1.6 GB more. Under this limit a decoder that believed the
# header dies instead of failing politely.
ADDRESS_SPACE_LIMIT_KB=1258291

# Copies the game to $WORK/NAME and sets COPY to that folder. A wrapper beside it allows core
# files (they would land in the game's folder, where it changes to), limits the address space
# and gives every signal its default action back (bash starts background jobs with SIGINT
# ignored, and SDL leaves an ignored signal alone), then execs the game, so start_game's process
# is the game itself.
game_copy() {
    COPY="$WORK/$1"
    mkdir -p "$COPY"
    cp "$GAME" "$COPY/schlittenpost"
    cp -r "$(dirname "$GAME")/media" "$COPY/media"
    cat >"$COPY/run" <<WRAPPER
#!/usr/bin/env bash
ulimit -c unlimited
ulimit -v $ADDRESS_SPACE_LIMIT_KB
exec env --default-signal "$COPY/schlittenpost"
WRAPPER
    chmod +x "$COPY/run"
}

# Checks that the game of $COPY ended by itself with status $2, not by a signal, and left no
# core file; $1 names the case in the messages.
expect_clean_end() {
    local case_name="$1" expected="$2"
    [ "$EXIT_STATUS" -lt 128 ] ||
        fail "$case_name: the game died of signal $((EXIT_STATUS - 128))"
    [ "$EXIT_STATUS" -eq "$expected" ] ||
        fail "$case_name: status $EXIT_STATUS, expected $expected"
    if compgen -G "$COPY/core*" >/dev/null; then fail "$case_name: the game left a core file"; fi
}
