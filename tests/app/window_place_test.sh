#!/usr/bin/env bash
# The first window on a laptop's 1280 x 800 screen, under a real X display: it opens
# whole on the screen, the counters at its top included, with each way of drawing
# (an OpenGL renderer makes the window again as it starts).
#   window_place_test.sh GAME SOURCE_DIR
set -u
game="$1"
source_dir="$2"
dir=$(mktemp -d)
. "$source_dir/tools/virtual-display.sh"
virtual_display_tools window_place_test.sh || exit 1
trap 'virtual_display_stop; rm -rf "$dir"' EXIT
virtual_display_start 1280x800 || exit 1
failed=0
for renderer in opengles2 software; do
    SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=$renderer "$game" --data "$dir/$renderer" </dev/null >/dev/null 2>"$dir/$renderer.err" &
    game_pid=$!
    window=""
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "^Munch Squad$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "$renderer: the game's window never showed: $(cat "$dir/$renderer.err")"
        failed=1
    else
        sleep 1 # its place settles once it is shown
        eval "$(xdotool getwindowgeometry --shell "$window")"
        if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1280 ] || [ $((Y + HEIGHT)) -gt 800 ]; then
            echo "$renderer: the window is ${WIDTH}x${HEIGHT} at $X,$Y, not whole on the 1280x800 screen"
            failed=1
        fi
    fi
    kill -TERM "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
done
exit "$failed"
