#!/usr/bin/env bash
# Measures what the game costs: the Google Benchmark cases of bench/, then the real game in a real
# window under an Xvfb of 1920 x 1080 that this script starts and stops, with Space pressed once a
# second, side by side in each run with a bare SDL program that only clears and presents at 40 Hz
# (the floor), with the game's window made full screen (1920 x 1080: the scene scaled into it) and
# with the game on SDL's default renderer choice. Prints each run, then the medians.
#
# A run gives each program 60 seconds of play. Presents that miss cost play time, so the game ends
# (game over) long before that; it is then started again at once, as a player would, until its
# 60 seconds are used. Figures are taken from the game's measuring log (SCHLITTENPOST_BENCH_LOG):
#   CPU ms per step   process CPU time from the first presented frame to the last, per step
#   steps             frames presented in the 60 seconds of play (40 a second: 2400)
#   p50 / p99 ms      the time between two presented frames
#   first frame ms    from starting the program to its first presented frame (first start only)
#   CPU ms to it      the process CPU time spent by then, which a busy machine does not stretch
#   peak RSS MiB      the largest resident set of any start
#
# BENCH_RUNS (5) and BENCH_SECONDS (60) shorten a run for a quick look. Works from a clean clone
# on Debian 12; these are figures, not a test: the script fails only when something cannot run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/bench/lib.sh"

bench_settings 5 60
STEP_US=25000
FIRST_FRAME_TIMEOUT_S=30
SCREEN_WIDTH=1920
SCREEN_HEIGHT=1080

need_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb x11-utils xdotool time procps

section() { printf '\n=== %s ===\n' "$1"; }

build="$root/build/bench"
(cd "$root" && cmake --preset bench >/dev/null)
cmake --build "$build" -j"$(nproc)" --target schlittenpost schlittenpost_bench bench_floor >/dev/null
GAME="$build/schlittenpost"
FLOOR="$build/bench/bench_floor"

section "Google Benchmark: medians of 5 repetitions"
"$build/bench/schlittenpost_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^(Benchmark|-|BM_.*_median)'

work="$(mktemp -d)"
xvfb_pid=""
running_pid=""
cleanup() {
    if [ -n "$running_pid" ]; then kill -TERM "$running_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" || exit 1
export DISPLAY="$display"
default_renderer="$("$FLOOR" --default-renderer)"

# The game's window made as large as the screen, at its top left, as full screen makes it (the
# Xvfb has no window manager that F11 would ask).
fill_screen() {
    local window
    window="$(timeout "$BENCH_X_CALL_SECONDS" xdotool search --onlyvisible --name \
        '^Schlittenpost$' | head -1)" || true
    if [ -z "$window" ]; then
        echo "no window of the game to make full screen" >&2
        exit 1
    fi
    timeout "$BENCH_X_CALL_SECONDS" xdotool windowmove "$window" 0 0 \
        windowsize "$window" "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
}

# Whether the start of play_once fills the screen with the game's window.
full_screen=0

# One start of a program, given at most $1 microseconds of play; the rest are its command and
# environment. Appends "frames cpu_us first_frame_us startup_cpu_us rss_kib used_us" to
# $work/starts and the start's frame intervals to $work/intervals.
play_once() {
    local budget_us="$1"
    shift
    local log="$work/frames.log" timed="$work/time.out"
    rm -f "$log" "$timed"
    : >"$log"
    local start_us
    start_us="$(now_us)"
    /usr/bin/time -f '%M' -o "$timed" env SCHLITTENPOST_BENCH_LOG="$log" \
        SCHLITTENPOST_NO_DIALOG=1 "$@" >/dev/null 2>"$work/stderr" &
    local time_pid=$!
    if ! wait_first_frame "$log" "$time_pid" "$FIRST_FRAME_TIMEOUT_S"; then
        echo "no first frame from: $*" >&2
        cat "$work/stderr" >&2
        running_pid="$(pgrep -P "$time_pid" | head -1)"
        exit 1
    fi
    local game_pid
    game_pid="$(pgrep -P "$time_pid" | head -1)"
    running_pid="$game_pid"
    local first_us
    first_us="$(first_frame_us "$log")"
    local deadline_us=$((first_us + budget_us))
    focus_game_window
    [ "$full_screen" = 0 ] || fill_screen
    press_space_each_second "$game_pid" "$first_us" "$deadline_us"
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$time_pid" || true
    running_pid=""

    local rss_kib
    rss_kib="$(tail -1 "$timed")"
    awk -v deadline="$deadline_us" -v step="$STEP_US" -v first_frame=$((first_us - start_us)) \
        -v rss="$rss_kib" -v intervals="$work/intervals" '
        $1 < deadline {
            if (n > 0) print ($1 - last) / 1000 >> intervals
            if (n == 0) cpu0 = $2
            n++; last = $1; cpu = $2
        }
        END {
            used = last + step < deadline ? last + step : deadline
            printf "%d %d %d %d %d %d\n", n, cpu - cpu0, first_frame, cpu0, rss, used - first
        }' first="$first_us" "$log" >>"$work/starts"
}

# Plays $PLAY_SECONDS seconds with the program given, starting it again after a game over;
# prints "cpu_ms_per_step steps p50_ms p99_ms first_frame_ms startup_cpu_ms rss_mib starts".
measure() {
    rm -f "$work/starts" "$work/intervals"
    local budget_us=$((PLAY_SECONDS * 1000000))
    local starts=0
    while [ "$budget_us" -ge "$STEP_US" ] && [ "$starts" -lt 100 ]; do
        play_once "$budget_us" "$@"
        starts=$((starts + 1))
        budget_us=$((budget_us - $(tail -1 "$work/starts" | cut -d' ' -f6)))
    done
    local p50 p99
    p50="$(sort -n "$work/intervals" | awk '{v[NR] = $1} END {print v[int(NR * 0.50 + 0.999)]}')"
    p99="$(sort -n "$work/intervals" | awk '{v[NR] = $1} END {print v[int(NR * 0.99 + 0.999)]}')"
    awk -v p50="$p50" -v p99="$p99" -v starts="$starts" '
        { frames += $1; cpu += $2; gaps += $1 - 1; if ($5 > rss) rss = $5 }
        NR == 1 { first = $3; startup = $4 }
        END { printf "%.3f %d %.1f %.1f %.0f %.0f %.1f %d\n", cpu / gaps / 1000, frames, p50, p99,
              first / 1000, startup / 1000, rss / 1024, starts }' "$work/starts"
}

SUBJECTS=(floor game full default)
declare -A LABEL=([floor]="floor: clear + present" [game]="game"
    [full]="game, full screen ${SCREEN_WIDTH} x ${SCREEN_HEIGHT}"
    [default]="game on SDL's default ($default_renderer)")

section "The real game under Xvfb: $RUNS runs of $PLAY_SECONDS s, Space once a second"
printf '%-4s %-34s %8s %6s %6s %6s %8s %8s %8s %6s\n' run program "CPU ms" steps p50 p99 \
    "1st ms" "1st CPU" "RSS MiB" starts
for run in $(seq "$RUNS"); do
    for subject in "${SUBJECTS[@]}"; do
        # Not in a subshell, so that a failure ends the script and its cleanup sees the game.
        full_screen=0
        case "$subject" in
            floor) measure "$FLOOR" >"$work/figures" ;;
            game) measure "$GAME" >"$work/figures" ;;
            full)
                full_screen=1
                measure "$GAME" >"$work/figures"
                ;;
            # Naming the driver turns SDL's batching off; its default choice batches.
            default) measure env SDL_RENDER_DRIVER="$default_renderer" SDL_RENDER_BATCHING=1 \
                "$GAME" >"$work/figures" ;;
        esac
        figures="$(cat "$work/figures")"
        echo "$subject $figures" >>"$work/results"
        read -r cpu steps p50 p99 first startup rss starts <<<"$figures"
        printf '%-4s %-34s %8s %6s %6s %6s %8s %8s %8s %6s\n' "$run" "${LABEL[$subject]}" \
            "$cpu" "$steps" "$p50" "$p99" "$first" "$startup" "$rss" "$starts"
    done
done

# The median of a figure (field number $2) of a subject ($1) over the runs.
median_of() {
    awk -v s="$1" -v f="$2" '$1 == s { print $f }' "$work/results" | median
}

section "Medians of $RUNS runs"
printf '| %-22s |' ""
for subject in "${SUBJECTS[@]}"; do printf ' %-32s |' "${LABEL[$subject]}"; done
printf '\n| %-22s |' "---"
for subject in "${SUBJECTS[@]}"; do printf ' %-32s |' "---:"; done
echo
METRICS=("CPU ms per step:2" "steps in ${PLAY_SECONDS} s:3" "step interval p50 ms:4"
    "step interval p99 ms:5" "first frame ms:6" "CPU ms to first frame:7" "peak RSS MiB:8")
for metric in "${METRICS[@]}"; do
    printf '| %-22s |' "${metric%:*}"
    for subject in "${SUBJECTS[@]}"; do printf ' %-32s |' "$(median_of "$subject" "${metric#*:}")"; done
    echo
done
game_cpu="$(median_of game 2)"
full_cpu="$(median_of full 2)"
default_cpu="$(median_of default 2)"
floor_cpu="$(median_of floor 2)"
# Full screen against the window, run by run: each run plays both on the machine's load of the
# moment.
full_ratios="$(awk '$1 == "game" { g[++n] = $2 } $1 == "full" { f[++m] = $2 }
    END { for (i = 1; i <= n; i++) printf "%.2f ", f[i] / g[i] }' "$work/results")"
full_ratio="$(tr ' ' '\n' <<<"$full_ratios" | grep . | median)"
awk -v g="$game_cpu" -v d="$default_cpu" -v f="$floor_cpu" -v s="$full_cpu" \
    -v runs="$full_ratios" -v ratio="$full_ratio" 'BEGIN {
    printf "\nSDL'"'"'s default renderer costs %.1f times the CPU of the game'"'"'s choice; the game costs %.1f times the floor.\n", d / g, g / f
    printf "Full screen costs %.2f times the window'"'"'s CPU (medians); run by run %s: median %.2f.\n", s / g, runs, ratio }'
