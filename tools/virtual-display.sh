# Sourced by the scripts that play the window under a virtual display (Xvfb):
#   virtual_display_start [WxH]  starts one (1280x1024 unless given) on a free display
#                           number, waits until it takes connections and exports
#                           DISPLAY; its pid is in $xvfb
#   virtual_display_stop    stops the game the caller started ($game_pid, if any) and
#                           the display, and waits for both (for the caller's EXIT trap)
#   virtual_display_tools SCRIPT  says which of Xvfb and xdotool is missing, and fails
# Xvfb picks the number itself and writes it to its standard output (-displayfd), so
# two scripts starting at the same moment never share one display: looking for a free
# number first and then taking it let a second display fail to start, and its script
# then played on the first one's, and lost it when that one stopped.
# No descriptor but the standard three reaches Xvfb, so a lock the caller holds is not
# held on by a display left running.
xvfb=""
game_pid=""
virtual_display_start() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 1 -screen 0 "${1:-1280x1024}x24" -nolisten tcp >"$number_file" 2>/dev/null 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- &
    xvfb=$!
    local n=""
    for _ in $(seq 100); do
        n=$(head -n 1 "$number_file")
        [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    rm -f "$number_file"
    if [ -z "$n" ]; then
        echo "virtual-display.sh: Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$n"
}

virtual_display_stop() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    return 0
}

virtual_display_tools() {
    local tool
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || { echo "$1: $tool is not installed (Debian: xvfb, xdotool)" >&2; return 1; }
    done
}
