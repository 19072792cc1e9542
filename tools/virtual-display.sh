# Sourced by the scripts that play the window under a virtual display (Xvfb):
#   virtual_display_start FIRST  starts one on the first free display number from FIRST,
#                                waits for it and exports DISPLAY; its pid is in $xvfb
#   virtual_display_stop         stops it (for the caller's EXIT trap)
# No descriptor but the standard three reaches Xvfb, so a lock the caller holds is not
# held on by a display left running.
virtual_display_start() {
    local n="$1"
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- &
    xvfb=$!
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
}

virtual_display_stop() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    return 0
}
