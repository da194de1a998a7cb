#!/usr/bin/env bash
# Measures the Windows build under Wine for each renderer SDL offers on Windows, and for the
# game's own choice: the game plays BENCH_SECONDS (20) seconds with Space pressed once a second,
# BENCH_RUNS (3) times per renderer, in an Xvfb this script starts. Figures come from the game's
# measuring log (SCHLITTENPOST_BENCH_LOG) and are printed as medians:
#   CPU ms per step   process CPU time from the first presented frame to the last, per step
#   steps per second  frames presented per second of play (the game steps 40 times a second)
#   first frame ms    from starting Wine to the game's first presented frame
# Builds with scripts/windows.sh first. Figures, not a test: fails only when something cannot run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/bench/lib.sh"

bench_settings 3 20
FIRST_FRAME_TIMEOUT_S=60
# The renderers SDL 2.26 builds for Windows; "choice" leaves SDL_RENDER_DRIVER unset.
RENDERERS=(choice direct3d direct3d11 direct3d12 opengl opengles2 software)

need_packages "${WINDOWS_PACKAGES[@]}" wine wine64 xvfb x11-utils xdotool
"$root/scripts/windows.sh" >/dev/null
build="$root/build/windows"
game="$build/zip/Schlittenpost/schlittenpost.exe"
source "$root/tests/windows/wine_env.sh" "$build/wine"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    wine_session_stop
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb || exit 1
export DISPLAY="$display"
wine_session_start

# One run with renderer $1; prints "cpu_ms_per_step steps_per_s first_frame_ms" or "failed".
run_once() {
    local renderer="$1" log="$work/frames.log"
    : >"$log"
    local -a env_vars=(SCHLITTENPOST_BENCH_LOG="Z:$log" SCHLITTENPOST_NO_DIALOG=1)
    [ "$renderer" = choice ] || env_vars+=(SDL_RENDER_DRIVER="$renderer")
    local start_us
    start_us="$(now_us)"
    env "${env_vars[@]}" wine "$game" >/dev/null 2>"$work/err" &
    local pid=$!
    if ! wait_first_frame "$log" "$pid" "$FIRST_FRAME_TIMEOUT_S" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo failed
        return
    fi
    local first_us
    first_us="$(first_frame_us "$log")"
    focus_game_window
    press_space_each_second "$pid" "$first_us" $((first_us + PLAY_SECONDS * 1000000))
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
    timeout 20 tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v start="$start_us" '
        NR == 1 { wall0 = $1; cpu0 = $2 }
        { wall = $1; cpu = $2 }
        END {
            steps = NR - 1
            printf "%.2f %.1f %d\n", (cpu - cpu0) / 1000 / steps, steps / ((wall - wall0) / 1e6),
                (wall0 - start) / 1000
        }' "$log"
}

printf '%-11s %17s %17s %15s\n' renderer "CPU ms per step" "steps per second" "first frame ms"
for renderer in "${RENDERERS[@]}"; do
    : >"$work/runs"
    for _ in $(seq "$RUNS"); do
        result="$(run_once "$renderer")"
        [ "$result" = failed ] && break
        echo "$result" >>"$work/runs"
    done
    if [ ! -s "$work/runs" ]; then
        printf '%-11s %s\n' "$renderer" "not available: $(tail -1 "$work/err")"
        continue
    fi
    printf '%-11s %17s %17s %15s\n' "$renderer" "$(cut -d' ' -f1 "$work/runs" | median)" \
        "$(cut -d' ' -f2 "$work/runs" | median)" "$(cut -d' ' -f3 "$work/runs" | median)"
done
