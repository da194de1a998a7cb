# Shared by the tests of the game's window resized and full screen under X, sourced with the
# test's arguments: GAME SEND_CLOSE LOOK JUDGE. Each test runs on an X display of its own, a
# 1920 x 1080 screen as many players have (large enough that a window resized past 1000 x 650
# stays on it, as a look needs), with a window manager: without one SDL asks for full screen and
# nothing happens. Openbox serves, as any window manager of today's desktops would.
JUDGE="$4"
SCREEN_SIZE=1920x1080
WM_SECONDS=30
WM_LIMIT_SECONDS=900

for tool in Xvfb openbox xprop xdotool compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test.sh e2e installs it)"
        exit 77
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"
start_xvfb "$SCREEN_SIZE" || exit 1
export DISPLAY="$display"
# A limit of its own, should the test be killed before it stops the window manager.
timeout "$WM_LIMIT_SECONDS" openbox >/dev/null 2>&1 &
wm_pid=$!
stop_display() {
    kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
}
trap stop_display EXIT
# The window manager announces itself on the root window once it manages the screen.
wm_deadline=$((SECONDS + WM_SECONDS))
until timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    [ "$SECONDS" -lt "$wm_deadline" ] || { echo "FAIL: openbox did not start"; exit 1; }
    sleep 0.1
done

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# lib.sh's own trap takes the place of the one above: both, before anything else can fail.
trap 'cleanup; stop_display' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scene_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x_window_lib.sh"
