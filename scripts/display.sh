# Shared by the checks that show windows: a private X display on a free
# number, a window manager, an accessibility bus, and a wait for a window.
# Source it after common.sh; stop_display ends what it started, and the
# caller's EXIT trap calls it.
# shellcheck shell=bash

DISPLAY_PACKAGES=(xvfb xauth openbox xdotool x11-utils)
display_pids=()

# start_display [SIZE]: an X server of SIZE (default 1024x768), exported as
# DISPLAY.
start_display() {
    local size=${1:-1024x768} number _
    number=$(mktemp)
    # -noreset: otherwise the server resets when its last client leaves (the
    # accessibility bus launcher, say), and one that connects meanwhile, such
    # as openbox, is refused and gives up.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number" 2>"$number.log" &
    display_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$number" ] && break
        sleep 0.1
    done
    if [ ! -s "$number" ]; then
        echo "Xvfb did not start: $(cat "$number.log")" >&2
        rm -f "$number" "$number.log"
        return 1
    fi
    DISPLAY=:$(head -n1 "$number")
    export DISPLAY
    rm -f "$number" "$number.log"
}

# start_window_manager: openbox, so that windows get frames and the focus;
# returns once it manages the screen. A busy machine may keep it 10 s and more.
start_window_manager() {
    local _ pid log
    log=$(mktemp)
    openbox >"$log" 2>&1 &
    pid=$!
    display_pids+=("$pid")
    for _ in $(seq 600); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            rm -f "$log"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not start: $(cat "$log")" >&2
    rm -f "$log"
    return 1
}

# start_accessibility_bus: the bus that Qt and screen readers meet on, for
# this display and the running D-Bus session.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    display_pids+=($!)
}

stop_display() {
    [ ${#display_pids[@]} -eq 0 ] || kill "${display_pids[@]}" 2>/dev/null || true
    display_pids=()
}

# wait_for_window PATTERN [SECONDS]: prints the id of the first visible
# window whose name matches PATTERN, waiting up to SECONDS (default 30).
wait_for_window() {
    local _ id
    for _ in $(seq $((${2:-30} * 2))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
