# Starts a private Xvfb on the first free display number and waits until it answers:
#     start_xvfb [WIDTHxHEIGHT]      (a screen of 1280x1024 unless named)
# Sourced by the project's scripts; sets display and xvfb_pid; the caller stops it.

# A loaded machine may take a while to start the server; no single question to it may hang.
XVFB_START_SECONDS=30
XVFB_QUERY_SECONDS=10
XVFB_SCREEN=1280x1024

# True once the Xvfb of xvfb_pid serves display number $1. Another script may start a server
# on the same number at the same moment: ours is the one whose process id the lock file holds.
xvfb_serves() {
    [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock")" = "$xvfb_pid" ] &&
        timeout "$XVFB_QUERY_SECONDS" xdpyinfo -display ":$1" >/dev/null 2>&1
}

start_xvfb() {
    local screen="${1:-$XVFB_SCREEN}"
    display=""
    local n deadline
    for n in $(seq 90 130); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        # -noreset: by default the server resets whenever its last client leaves, and refuses a
        # client that connects meanwhile (a test's game just after a quick xdpyinfo).
        Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        xvfb_pid=$!
        deadline=$((SECONDS + XVFB_START_SECONDS))
        while kill -0 "$xvfb_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            if xvfb_serves "$n"; then
                display=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "could not start Xvfb on any display number from :90 to :130"
    return 1
}
