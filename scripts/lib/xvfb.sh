# Starts a private Xvfb on the first free display number and waits until it answers.
# Sourced by the project's scripts; sets display and xvfb_pid; the caller stops it.
start_xvfb() {
    display=""
    local n
    for n in $(seq 90 130); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "no free X display number"; return 1; }
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb on $display did not start"
    return 1
}
