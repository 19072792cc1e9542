#!/usr/bin/env bash
# Plays a new player's first two minutes in the window, under a virtual display
# (Xvfb), and records them: the consent prompt, the story skipped, the first lesson's
# taps on the meal, the second's bite level bought, then the double-BPS boost taken
# with its video. Its recording is tests/app/recordings/new-player.rec, which the
# tests replay: after a change to what a player's taps do, make it again with
#   bash tools/record-new-player.sh build/release/munch-squad tests/app/recordings/new-player.rec
# (needs Debian's xvfb and xdotool, which tools/install-deps.sh installs for the tests).
set -euo pipefail
game="$1"
out="$2"
data="${3:-$(mktemp -d)}" # the game's data folder; a new one unless given
. "$(dirname "$0")/virtual-display.sh"
virtual_display_tools record-new-player.sh || exit 2
trap virtual_display_stop EXIT
virtual_display_start
SDL_AUDIODRIVER=dummy "$game" --data "$data" --record "$out" --seed 11 --start 2026-01-05T10:00:00 </dev/null &
game_pid=$!
window=""
for _ in $(seq 200); do
    window=$(xdotool search --name "^Munch Squad$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "record-new-player.sh: the game's window never showed" >&2; exit 1; }

sleep 2.5                            # the loading screen
# tap X Y: a click at a point of the 1080 x 1920 canvas, in the window where it is.
eval "$(xdotool getwindowgeometry --shell "$window")"
# A third argument taps that many times, 60 ms apart.
tap() {
    xdotool mousemove $((X + $1 * WIDTH / 1080)) $((Y + $2 * HEIGHT / 1920)) click --repeat "${3:-1}" --delay 60 1
}
tap 540 1168; sleep 1                # "Yes, personalise"
tap 898 1546; sleep 1.5              # the story: skip
tap 538 940 150; sleep 1             # the first lesson, and meals until a bite level is paid
tap 269 1848; sleep 1.2              # the second lesson: the upgrades
tap 284 1696; sleep 1                # a bite level
tap 1018 1238; sleep 1               # the panel closed
tap 539 1670; sleep 1.2              # double BPS
tap 740 1127; sleep 8                # with a video, watched to its end
tap 898 120; sleep 1.5               # closed: the boost runs
tap 538 940 20
# Closing the window the way the desktop does: the game saves and writes the recording.
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=""
