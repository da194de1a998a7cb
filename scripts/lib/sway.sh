# Starts a headless sway, the wlroots compositor, as a Wayland display of its own and waits until
# it answers:
#     start_sway FOLDER [WIDTHxHEIGHT]      (one output of 1280x800 unless named)
# Sourced by the project's tests; keeps its files in FOLDER, exports XDG_RUNTIME_DIR,
# WAYLAND_DISPLAY and SWAYSOCK for the clients, sets sway_pid; stop_sway stops it. Returns 2
# when the machine lets no user namespace be made (see below), 1 when sway did not start.
#
# sway refuses to run as root. In a user namespace of its own (unshare) it is an ordinary user,
# uid 1000, while it stays root to the machine: nothing of the machine's configuration changes,
# and the clients (the game, grim, swaymsg, wtype) reach its sockets from outside. It draws on
# the CPU (pixman) into an output no screen shows, with no input devices but the virtual ones.

SWAY_START_SECONDS=30
SWAY_QUERY_SECONDS=10
# A limit of its own, should the caller be killed before it stops sway.
SWAY_LIMIT_SECONDS=900
SWAY_SCREEN=1280x800
SWAY_USER=1000

sway_pid=""

start_sway() {
    local folder="$1" screen="${2:-$SWAY_SCREEN}"
    unshare --user --map-user="$SWAY_USER" --map-group="$SWAY_USER" true 2>/dev/null || return 2
    export XDG_RUNTIME_DIR="$folder/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    cat >"$folder/sway.config" <<CONFIG
output * resolution $screen
xwayland disable
CONFIG
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        timeout "$SWAY_LIMIT_SECONDS" \
        unshare --user --map-user="$SWAY_USER" --map-group="$SWAY_USER" \
        env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK sway -c "$folder/sway.config" \
        >"$folder/sway.log" 2>&1 &
    sway_pid=$!
    local deadline=$((SECONDS + SWAY_START_SECONDS)) socket
    while kill -0 "$sway_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        socket="$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)"
        if [ -n "$socket" ] && SWAYSOCK="$socket" timeout "$SWAY_QUERY_SECONDS" \
            swaymsg -t get_outputs >/dev/null 2>&1; then
            export SWAYSOCK="$socket"
            WAYLAND_DISPLAY="$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' \
                -printf '%f\n' | head -n 1)"
            export WAYLAND_DISPLAY
            return 0
        fi
        sleep 0.1
    done
    echo "sway did not start within $SWAY_START_SECONDS s; its log:"
    sed 's/^/  sway: /' "$folder/sway.log"
    stop_sway
    return 1
}

stop_sway() {
    [ -n "$sway_pid" ] || return 0
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
    sway_pid=""
}
