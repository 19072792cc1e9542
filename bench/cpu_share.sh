#!/usr/bin/env bash
# The game window's share of one core under SDL's software renderer on a virtual
# display (Xvfb), in three moments of a session, each with the frames it drew:
#   playing   the meal tapped 10 times a second
#   paused    behind the settings panel (Escape opens it)
#   hidden    the window unmapped, as a minimised one is
# (The game writes its frame counts ten times a second to MUNCH_SQUAD_FRAME_STATS.)
# Usage: bash bench/cpu_share.sh [GAME] [SECONDS]   (default build/release/munch-squad, 20)
# Needs Debian's xvfb and xdotool (tools/install-deps.sh installs them).
set -euo pipefail
game="${1:-build/release/munch-squad}"
seconds="${2:-20}"
data="$(mktemp -d)"
. "$(dirname "$0")/../tools/virtual-display.sh"
virtual_display_tools cpu_share.sh || exit 2
trap 'virtual_display_stop; rm -rf "$data"' EXIT
virtual_display_start

# A player some minutes into the game (the first start and its lessons behind),
# so the window opens on the game itself and the taps bite. The run ends about now,
# local time as the window's clock reads it: a player long away would open on the
# WELCOME BACK panel, which pauses the game.
"$game" --headless --seconds 400 --taps 10 --seed 1 --data "$data" --start "$(date -d '-405 seconds' +%Y-%m-%dT%H:%M:%S)" >/dev/null
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy MUNCH_SQUAD_FRAME_STATS="$data/frames" \
    "$game" --data "$data" </dev/null >/dev/null 2>&1 &
game_pid=$!
window="$(xdotool search --sync --onlyvisible --name "Munch Squad" | head -1)"
sleep 4 # the loading screen and the start-up

# The meal lies in the middle of the design, a little above the window's middle.
read -r width height < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
tap_x=$((width / 2))
tap_y=$((height / 2))

ticks_per_second="$(getconf CLK_TCK)"
cpu() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
drawn() { awk '{ print $2 }' "$data/frames" 2>/dev/null || echo 0; }
# measure NAME SETUP BODY: SETUP brings the moment about, BODY is timed.
measure() {
    local name="$1" setup="$2" body="$3"
    "$setup"
    sleep 1.5 # settled
    local cpu0 drawn0 start cpu1 drawn1 end
    cpu0="$(cpu)"
    drawn0="$(drawn)"
    start="$(date +%s.%N)"
    "$body"
    cpu1="$(cpu)"
    drawn1="$(drawn)"
    end="$(date +%s.%N)"
    local state
    state="$(awk '{ print $3 }' "$data/frames")"
    awk -v name="$name" -v c0="$cpu0" -v c1="$cpu1" -v d0="$drawn0" -v d1="$drawn1" -v s="$start" -v e="$end" -v hz="$ticks_per_second" -v state="$state" \
        'BEGIN { t = e - s; printf "%-10s %6.1f %% of a core   %6.1f frames drawn a second   (%.0f s, the game %s)\n", name, 100 * (c1 - c0) / hz / t, (d1 - d0) / t, t, state }'
}

nothing() { :; }
play() {
    for _ in $(seq $((seconds * 10))); do
        xdotool mousemove --window "$window" "$tap_x" "$tap_y" click 1
        sleep 0.1
    done
}
wait_out() { sleep "$seconds"; }
# Keys go to the focused window (SDL takes no keys sent to a window directly).
key() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1"
}
# Escape closes what is on top first (a Mega Meal's give-up, a panel), then opens
# the settings, which pause the game.
open_settings() {
    for _ in 1 2 3 4; do
        key Escape
        sleep 0.7
        if [ "$(awk '{ print $3 }' "$data/frames")" = paused ]; then return 0; fi
    done
    echo "cpu_share.sh: the settings did not open" >&2
}
close_and_hide() {
    key Escape
    sleep 0.7
    xdotool windowunmap "$window"
}
# The rating prompt of the start-up is put off: its LATER lies at (540, 1235) of
# the 1080 x 1920 design, which fills the window's width.
xdotool mousemove --window "$window" $((width / 2)) $((width * 1235 / 1080)) click 1
sleep 1
echo "munch-squad window, software renderer, $(nproc) cores; ${seconds} s each"
measure playing nothing play
measure paused open_settings wait_out
measure hidden close_and_hide wait_out
