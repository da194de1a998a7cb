# What bench/linux.sh and bench/windows.sh do alike while a game plays in their Xvfb
# (xvfb.sh): the clock in microseconds (the unit of the game's measuring log), waiting for the
# first frame in that log, pressing Space once a second, and the median of the runs.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb.sh"

# Figures with a decimal point, whatever the user's locale.
export LC_ALL=C

# The longest one call to the X server may take.
BENCH_X_CALL_SECONDS=10
# How often the first frame is looked for. Its time comes from the log, so looking seldom costs
# no accuracy; looking often would steal the CPU the program starts with.
BENCH_LOOK_EVERY_S=0.05

# Sets RUNS and PLAY_SECONDS from BENCH_RUNS and BENCH_SECONDS, or else from the bench's own
# defaults: bench_settings RUNS SECONDS.
bench_settings() {
    RUNS="${BENCH_RUNS:-$1}"
    PLAY_SECONDS="${BENCH_SECONDS:-$2}"
}

# Microseconds of the wall clock, as the log counts them, without starting a process.
now_us() { echo $((10#${EPOCHREALTIME//[.,]/})); }

sleep_until_us() {
    local wait=$(($1 - $(now_us)))
    [ "$wait" -gt 0 ] && sleep "$(printf '%d.%06d' $((wait / 1000000)) $((wait % 1000000)))"
    return 0
}

# Waits until the measuring log LOG names a first frame, while process PID runs, for at most
# SECONDS; fails with a message when the program ended or the time passed first.
wait_first_frame() {
    local log="$1" pid="$2" seconds="$3"
    local deadline_us=$(($(now_us) + seconds * 1000000))
    until [ -s "$log" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended before its first frame" >&2
            return 1
        fi
        if [ "$(now_us)" -gt "$deadline_us" ]; then
            echo "no frame was presented within $seconds s" >&2
            return 1
        fi
        sleep "$BENCH_LOOK_EVERY_S"
    done
}

# The time of the first frame in the log, in microseconds.
first_frame_us() { head -1 "$1" | cut -d' ' -f1; }

# Gives the game's window the focus, so that the keys pressed reach it.
focus_game_window() {
    local window
    window="$(timeout "$BENCH_X_CALL_SECONDS" xdotool search --onlyvisible --name \
        '^Schlittenpost$' | head -1)" || true
    [ -z "$window" ] || timeout "$BENCH_X_CALL_SECONDS" xdotool windowfocus "$window" 2>/dev/null ||
        true
}

# Presses Space once a second from a second after FIRST_US on, as a player drops presents,
# while process PID runs and until DEADLINE_US; returns at the deadline or when the game ends.
press_space_each_second() {
    local pid="$1" first_us="$2" deadline_us="$3"
    local press_us=$((first_us + 1000000))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$press_us" -ge "$deadline_us" ]; then
            sleep_until_us "$deadline_us"
            return 0
        fi
        sleep_until_us "$press_us"
        timeout "$BENCH_X_CALL_SECONDS" xdotool key space 2>/dev/null || true
        press_us=$((press_us + 1000000))
    done
}

# The median of the numbers on stdin, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
