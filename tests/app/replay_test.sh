#!/bin/sh
# Recorded games replayed headless: a new player's first lessons and a boost played in
# the window under a virtual display, kept in the source tree (a change to what a
# player's taps do ends its replay elsewhere, and the test names what differs) and
# recorded afresh; a headless run; and recordings that are damaged, of another
# version or other design data, refused with one line.
#   replay_test.sh GAME SOURCE_DIR kept|window|headless|refused
game="$1"
source_dir="$2"
case_name="$3"
kept="$source_dir/tests/app/recordings/new-player.rec"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
fail() {
    echo "$case_name: $*"
    failed=1
}

case "$case_name" in
kept)
    # The kept recording is what the issue asks of it: past the second lesson (a bite
    # level bought), with the double-BPS boost running.
    grep -q '^player window$' "$kept" && grep -q '"biteLevel":1,' "$kept" && grep -q '"boostsRunning":\[false,true,false\]' "$kept" \
        || fail "the kept recording is not a window game through the lessons and a boost"
    "$game" --replay "$kept" --data played >state 2>err || fail "the kept recording does not replay as it was played: $(cat err)
(after a change to what taps do: bash tools/record-new-player.sh GAME tests/app/recordings/new-player.rec)"
    [ "$(cat state)" = "$(sed -n 's/^state //p' "$kept")" ] || fail "the state printed is not the recorded one: $(cat state)"
    [ -s played/player.SaveGameFile ] || fail "the replay left no save in its --data folder"
    # A moment of it, drawn.
    "$game" --replay "$kept" --screenshot moment.png --at 12.5 --no-json 2>err || fail "no screenshot of the moment: $(cat err)"
    [ "$(head -c 8 moment.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the moment's screenshot is no PNG"
    ;;
window)
    # Recorded now, in the window: its replay ends with the window's save, byte for byte.
    bash "$source_dir/tools/record-new-player.sh" "$game" new.rec window >record.log 2>&1 || fail "the window game was not recorded: $(cat record.log)"
    "$game" --replay new.rec --data replayed --no-json 2>err || fail "the window's recording does not replay as it was played: $(cat err)"
    cmp -s window/player.SaveGameFile replayed/player.SaveGameFile || fail "the replay's save is not the window's"
    [ "$(grep -c '^f [0-9]* down ' new.rec)" -ge 100 ] || fail "the recording holds too few touches: $(grep -c '^f ' new.rec) events"
    ;;
headless)
    # A headless run with boosts, recorded and replayed: the same state, the same save.
    "$game" --headless --seconds 300 --seed 4 --start 2026-01-05T10:00:00 --boosts --strategy best-bps --data run --record run.rec >run.json \
        || fail "the headless run failed"
    "$game" --replay run.rec --data replayed >replayed.json 2>err || fail "the headless recording does not replay: $(cat err)"
    cmp -s run.json replayed.json || fail "the replay's state is not the run's: $(cat run.json) / $(cat replayed.json)"
    cmp -s run/player.SaveGameFile replayed/player.SaveGameFile || fail "the replay's save is not the run's"
    # Recording changes nothing of the run.
    "$game" --headless --seconds 300 --seed 4 --start 2026-01-05T10:00:00 --boosts --strategy best-bps --data plain >plain.json
    cmp -s run.json plain.json && cmp -s run/player.SaveGameFile plain/player.SaveGameFile || fail "recording changed the run"
    # A second run on that save starts from it, and so does its replay.
    "$game" --headless --seconds 60 --seed 5 --start 2026-01-06T10:00:00 --data run --record second.rec >second.json || fail "the second run failed"
    "$game" --replay second.rec >again.json 2>err || fail "the second recording does not replay: $(cat err)"
    cmp -s second.json again.json || fail "the second replay's state is not its run's"
    ;;
refused)
    cp "$kept" good.rec
    # variant NAME SED: a copy of the kept recording, changed.
    variant() { sed "$2" good.rec >"$1"; }
    variant version 's/^munch-squad recording 1$/munch-squad recording 2/'
    variant stranger '1s/.*/munch-squad replay 1/'
    variant design 's/^design .*/design 0123456789abcdef/'
    variant event '0,/^f \([0-9]*\) down 0 /s//f \1 down 99 /'
    variant order '0,/^f [0-9]* down /s//f 99999999 down /'
    variant save 's/^save none$/save @@@@/'
    variant screen 's/^screen .*/screen 0 1920/'
    variant trailing '$a extra'
    head -n 20 good.rec >cut
    variant tap '0,/^f \([0-9]*\) down 0 540 1168$/s//f \1 down 0 100 100/'
    # refused STATUS EXPECTED FILE [OPTIONS]: the replay refuses with exactly this line.
    refused() {
        want="$1"
        expected="$2"
        file="$3"
        shift 3
        out=$("$game" --replay "$file" "$@" 2>err)
        status=$?
        [ "$status" -eq "$want" ] && [ -z "$out" ] && [ "$(cat err)" = "munch-squad: $expected" ] \
            || fail "--replay $file $*: status $status, output '$out', errors '$(cat err)', not '$expected'"
    }
    refused 1 "cannot read missing: No such file or directory" missing
    refused 1 "version is a recording of version 2, which this build does not replay (it replays version 1)" version
    refused 1 "stranger is not a recording of this game (its first line is not \"munch-squad recording 1\")" stranger
    refused 1 "design was recorded with other design data (digest 0123456789abcdef, this build's $(sed -n 's/^design //p' good.rec)): it replays only with the data it was made with" design
    refused 1 "event line $(grep -n '^f [0-9]* down 99 ' event | cut -d: -f1): a touch is a finger from 0 to 31 and a point on the canvas" event
    refused 1 "order line $(grep -n '^f 99999999 ' order | cut -d: -f1): an event's frame is not a whole number in order, within the recording's $(sed -n 's/^end //p' good.rec) frames" order
    refused 1 "save line 9: the save is not \"none\" nor the file's bytes in base64" save
    refused 1 "screen line 5: the screen is not a width and a height in pixels, 1 to 16384" screen
    refused 1 "trailing line $(wc -l <trailing): there is more after the final save's line" trailing
    refused 1 "cut ends after line 20, before its \"end\" line (cut short?)" cut
    refused 2 "--at 999 is past the recording's end, $(awk '/^end /{print $2/60}' good.rec) s in" good.rec --at 999 --screenshot x.png
    mkdir taken && cp good.rec taken/player.SaveGameFile
    refused 2 "--data for a replay is a folder without a save: taken has one, which the replay would overwrite" good.rec --data taken
    cmp -s good.rec taken/player.SaveGameFile || fail "the folder's save was touched"
    # The consent answered elsewhere: the game that follows is another, and the replay says how.
    out=$("$game" --replay tap --no-json 2>err)
    status=$?
    [ "$status" -eq 1 ] && grep -q "^munch-squad: the replay of tap ended in another state than the recorded game: .*meal: recorded 8, replayed " err \
        || fail "a changed tap was not seen: status $status, $(cat err)"
    ;;
esac
exit $failed
