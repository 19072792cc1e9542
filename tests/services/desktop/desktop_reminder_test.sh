#!/bin/sh
# The reminder on a desktop session made for the test: a session bus (dbus-daemon) with a
# stand-in notification server on it (notification_listener, which records what arrives),
# and, for "arrives", the user's own service manager (systemd --user) that keeps timers.
#
#   desktop_reminder_test.sh GAME LISTENER CASE
#
#   arrives       the game quits, and the reminder reaches the notification server at its
#                 time, through a timer of the service manager; the next start takes it off
#                 the desktop, and cancels a reminder not yet shown, so nothing arrives at
#                 that one's time
#   window        the same hand-off from the window, closed as the desktop closes it: the
#                 timer is there after it quits, gone while the next one plays (its start
#                 cancelled it) and there again, later, once that one has quit
#   no-scheduler  a bus but no service manager: the log says so once, the game plays on and
#                 keeps the reminder in notifications.json
#   no-bus        no session bus at all: the same, saying there is no bus
#
# systemd --user refuses to start unless /run/systemd/system exists (the machine was booted
# with systemd). In a container that was not, the test gives the manager a private view of
# /run/systemd (a mount namespace of its own); where it may not make one, "arrives" is
# skipped (status 77) and says why.
set -u
game="$1"
listener="$2"
case="$3"

if { [ "$case" = arrives ] || [ "$case" = window ]; } && [ ! -d /run/systemd/system ] && [ -z "${MS_REMINDER_NAMESPACE:-}" ]; then
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "SKIPPED: systemd --user needs /run/systemd/system, which this machine lacks, and no mount namespace can be made to give it one; the hand-off's command lines are checked by test_services (DesktopReminder.*) with a recording manager"
        exit 77
    fi
    MS_REMINDER_NAMESPACE=1 exec unshare --mount --propagation private sh "$0" "$@"
fi
if [ -n "${MS_REMINDER_NAMESPACE:-}" ]; then
    mount -t tmpfs tmpfs /run/systemd && mkdir /run/systemd/system || {
        echo "SKIPPED: cannot mount a private /run/systemd"
        exit 77
    }
fi

tmp=$(mktemp -d)
bus_pid=""
manager_pid=""
listener_pid=""
finish() {
    status=$?
    if [ "$status" -ne 0 ] && [ -n "$manager_pid" ]; then
        echo "--- the service manager's timers and reminder units"
        systemctl --user list-timers --all --no-pager
        systemctl --user status --no-pager 'munch-squad-reminder-*' 2>&1 | head -n 30
        systemctl --user show-environment | grep '^DBUS_SESSION_BUS_ADDRESS='
    fi
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null && wait "$manager_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    if [ "$status" -ne 0 ]; then
        date
        for f in "$tmp"/*.err "$tmp"/received.jsonl "$tmp"/game/notifications.json; do
            [ -f "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }
        done
        for f in "$tmp"/game/munch-squad*.log; do
            [ -f "$f" ] && { echo "--- $f"; grep -v -e 'N2 is higher' -e 'Vibrate' "$f" | tail -n 30; }
        done
    fi
    rm -rf "$tmp"
    exit $status
}
trap finish EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
# Waits up to $1 seconds for the command that follows to succeed.
within() {
    seconds=$1
    shift
    tries=$((seconds * 10))
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || return 1
        sleep 0.1
    done
}
# A local date and time, as --start takes it, $1 seconds from now.
at() { date -d "@$(($(date +%s) + $1))" +%Y-%m-%dT%H:%M:%S; }
# The reminder's fire time in notifications.json, in seconds since 1970 (the file keeps
# .NET ticks of local time; the test's zone is UTC).
fire_time() {
    ticks=$(tr -d ' \n' < "$tmp/game/notifications.json" | sed -n 's/.*"fireTime":\([0-9]*\).*/\1/p')
    [ -n "$ticks" ] && echo $(((ticks - 621355968000000000) / 10000000))
}
received() {
    n=$(grep -c '"method":"Notify"' "$tmp/received.jsonl" 2>/dev/null)
    echo "${n:-0}"
}
play() { # name, then the game's options
    name=$1
    shift
    "$game" --headless --taps 10 --seed 1 --data "$tmp/game" "$@" > "$tmp/$name.out" 2> "$tmp/$name.err" || fail "$name: the game exited with $?"
}

export TZ=UTC HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

# A player with pets, so that quitting schedules the reminder (in the file only: no bus yet).
play setup --seconds 60 --start "$(at 0)"
grep -q '"title": "My bag is FULL!"' "$tmp/game/notifications.json" || fail "the first run scheduled no reminder"

if [ "$case" = no-bus ]; then
    play alone --seconds 1 --desktop-notifications --start "$(at 0)"
    said=$(grep -c 'Notifications: no session bus (DBUS_SESSION_BUS_ADDRESS is not set)' "$tmp/game/munch-squad.log")
    [ "$said" -eq 1 ] || fail "the log says $said times that there is no session bus"
    grep -q '"title": "My bag is FULL!"' "$tmp/game/notifications.json" || fail "no reminder in notifications.json"
    exit 0
fi

bus_pid=$(dbus-daemon --session --address="unix:path=$tmp/bus" --fork --print-pid) || fail "dbus-daemon did not start"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"
"$listener" "$tmp/received.jsonl" 170 > "$tmp/listener.out" 2> "$tmp/listener.err" &
listener_pid=$!
within 10 grep -q ready "$tmp/listener.out" || fail "the notification listener did not take its name"

if [ "$case" = no-scheduler ]; then
    play alone --seconds 1 --desktop-notifications --start "$(at 0)"
    said=$(grep -c "Notifications: no user service manager (systemd --user) runs for this session" "$tmp/game/munch-squad.log")
    [ "$said" -eq 1 ] || fail "the log says $said times that there is no service manager"
    grep -q "the reminder is kept in $tmp/game/notifications.json only" "$tmp/game/munch-squad.log" || fail "the log does not say where the reminder is kept"
    grep -q '"title": "My bag is FULL!"' "$tmp/game/notifications.json" || fail "no reminder in notifications.json"
    [ "$(received)" -eq 0 ] || fail "a notification arrived with no scheduler"
    exit 0
fi

manager=/lib/systemd/systemd
[ -x "$manager" ] || manager=/usr/lib/systemd/systemd
# The manager's own session bus (dbus-user-session's dbus.socket) is masked: the test's is
# the session's one bus.
mkdir -p "$XDG_CONFIG_HOME/systemd/user"
ln -s /dev/null "$XDG_CONFIG_HOME/systemd/user/dbus.socket"
ln -s /dev/null "$XDG_CONFIG_HOME/systemd/user/dbus.service"
"$manager" --user --unit=basic.target > "$tmp/manager.err" 2>&1 &
manager_pid=$!
within 20 test -S "$XDG_RUNTIME_DIR/systemd/private" || fail "systemd --user did not start"
# The manager is not told the test's bus: the timer reaches the bus the game saw.
systemctl --user show-environment > /dev/null || fail "systemctl --user does not answer"

if [ "$case" = window ]; then
    reminder_timers() { systemctl --user list-timers --all --no-legend | grep -c munch-squad-reminder-; }
    window() { # name: plays the window until the test closes it, with SIGTERM as the desktop does
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data "$tmp/game" --verbose > "$tmp/$1.out" 2> "$tmp/$1.err" &
        window_pid=$!
        within 20 grep -q "Push messaging" "$tmp/$1.err" || fail "the window did not start"
        sleep 5 # the start-up's steps, until the player plays
    }
    close_window() {
        kill -TERM "$window_pid"
        wait "$window_pid" || fail "the window exited with $?"
    }
    window first
    close_window
    [ "$(reminder_timers)" -eq 1 ] || fail "no timer after the window quit"
    first_due=$(fire_time)
    [ "$first_due" -gt $(($(date +%s) + 4 * 3600 - 60)) ] || fail "the window's reminder is not 4 hours ahead"
    window second
    within 20 sh -c "[ \"\$(systemctl --user list-timers --all --no-legend | grep -c munch-squad-reminder-)\" -eq 0 ]" \
        || fail "the next start did not remove the timer"
    close_window
    [ "$(reminder_timers)" -eq 1 ] || fail "no timer after the second window quit"
    [ "$(fire_time)" -ge "$first_due" ] || fail "the second reminder is not the later one"
    exit 0
fi

# 1. The reminder arrives at its time, after the game has quit. Rocky at level 1 reminds
#    after 4 hours of the game's clock: a start 4 hours back puts it a few seconds ahead.
play first --seconds 1 --desktop-notifications --start "$(at $((10 - 4 * 3600)))"
due=$(fire_time) || fail "no fire time in notifications.json"
[ "$due" -gt "$(date +%s)" ] || fail "the reminder is due before the game has even quit"
grep -q "Notifications: the desktop shows it by the timer munch-squad-reminder-[0-9a-f]*-1 at $(date -d "@$due" +%Y-%m-%dT%H:%M:%S)" "$tmp/game/munch-squad.log" \
    || fail "the log does not name the timer the reminder was handed to"
systemctl --user list-timers --all --no-legend > "$tmp/timers.txt"
grep -q "munch-squad-reminder-" "$tmp/timers.txt" || fail "no timer handed to the service manager: $(cat "$tmp/timers.txt")"
[ "$(received)" -eq 0 ] || fail "the reminder arrived before its time"
within 40 sh -c "[ -s '$tmp/received.jsonl' ]" || fail "the reminder did not arrive by 40 s"
line=$(head -n 1 "$tmp/received.jsonl")
for expected in '"summary":"My bag is FULL!"' '"body":"Collect your coins NOW to keep receiving them."' \
    '"app":"Munch Squad"' '"icon":"munch-squad"' '"desktop-entry":"munch-squad"' '"expire":-1'; do
    echo "$line" | grep -qF "$expected" || fail "the notification lacks $expected: $line"
done
arrived=$(echo "$line" | sed -n 's/.*"at":\([0-9]*\).*/\1/p')
[ "$arrived" -ge "$due" ] || fail "it arrived at $arrived, before its time $due"
[ "$arrived" -le $((due + 5)) ] || fail "it arrived at $arrived, more than 5 s after its time $due"

# 2. The next start finds the delivered reminder and cancels it, which takes it off the
#    desktop (the server's number for it was kept beside the save); quitting schedules a
#    new one, and the start after that cancels this one before its time.
shown=$(ls "$tmp/game"/notification-1.shown 2>/dev/null) || fail "the server's number for the shown reminder was not kept"
[ "$(cat "$shown")" = "u 1" ] || fail "the kept number is not the server's answer: $(cat "$shown")"
play second --seconds 1 --desktop-notifications --start "$(at $((12 - 4 * 3600)))"
second_due=$(fire_time)
grep -qx '{"at":[0-9]*,"id":1,"method":"CloseNotification"}' "$tmp/received.jsonl" || fail "the shown reminder was not withdrawn"
[ ! -e "$shown" ] || fail "the kept number is still there after it was used"
play third --seconds 1 --desktop-notifications --start "$(at 0)"
third_due=$(fire_time)
[ "$third_due" -gt $((second_due + 3600)) ] || fail "the third run's reminder is not hours later than the second's"
now=$(date +%s)
[ "$now" -lt "$second_due" ] || fail "the runs took too long to see the second reminder cancelled before its time"
sleep $((second_due - now + 4))
[ "$(received)" -eq 1 ] || fail "the cancelled reminder arrived: $(tail -n 1 "$tmp/received.jsonl")"
[ "$(grep -c CloseNotification "$tmp/received.jsonl")" -eq 1 ] || fail "a reminder never shown was withdrawn"
# What the manager holds is the third run's reminder, hours from now, and only that.
systemctl --user list-timers --all --no-legend > "$tmp/timers.txt"
[ "$(grep -c munch-squad-reminder- "$tmp/timers.txt")" -eq 1 ] || fail "not one timer left: $(cat "$tmp/timers.txt")"
grep -q "$(date -d "@$third_due" '+%Y-%m-%d %H:%M:%S')" "$tmp/timers.txt" || fail "the timer is not the third run's: $(cat "$tmp/timers.txt")"
if grep -q "Notifications: the desktop's timer was not changed" "$tmp/game/munch-squad.log"; then
    fail "a hand-off failed: $(grep "timer was not changed" "$tmp/game/munch-squad.log")"
fi
exit 0
