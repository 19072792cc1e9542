#!/bin/sh
# The balance simulator when a game or gnuplot goes wrong: the game is named on
# standard error with its seed, strategy and how it ended, left out of the table,
# which still prints with a closing line naming it, and the run exits with status 1.
# Every fault is one a real machine can give the real program: a crash by a signal,
# a file size limit that fails the save, one that cuts the log short, a gnuplot that
# hangs, a kill of the simulator itself.
#   simulate_faults_test.sh GAME signal|exit-status|cut-log|stopped|hung-plot
game="$1"
case_name="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ulimit -c 0 # the crashed game leaves no core behind

# check WHAT CONDITION...: reports WHAT and the run's output when CONDITION fails.
failed=0
check() {
    what="$1"
    shift
    if ! "$@"; then
        echo "$case_name: $what"
        failed=1
    fi
}
finish() {
    [ "$failed" -eq 0 ] && exit 0
    echo "--- status $status; standard output:"
    cat "$dir/out"
    echo "--- standard error:"
    cat "$dir/err"
    exit 1
}

case "$case_name" in
signal)
    # Two games side by side; the one of seed 1 is killed as a crash would kill it,
    # the other plays to its end (some seconds of real time) and fills the table.
    "$game" --simulate --seeds 2 --seconds 7200 --strategy cheapest --jobs 2 >"$dir/out" 2>"$dir/err" </dev/null &
    simulator=$!
    killed=""
    tries=0
    while [ -z "$killed" ] && [ $tries -lt 1000 ]; do
        for child in $(cat "/proc/$simulator/task/$simulator/children" 2>/dev/null); do
            # Before its exec a game still shows the simulator's own command line.
            if tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | grep -q -- ' --seed 1 '; then
                kill -SEGV "$child" && killed=$child
            fi
        done
        tries=$((tries + 1))
        [ -z "$killed" ] && sleep 0.01
    done
    wait $simulator
    status=$?
    check "the game of seed 1 was never seen running" [ -n "$killed" ]
    check "exit status $status, not 1" [ "$status" -eq 1 ]
    check "the crash is not named on one line" [ "$(cat "$dir/err")" = \
        "munch-squad: the game of seed 1 (cheapest) was killed by signal SIGSEGV (11); it is left out of the table" ]
    check "the other game is not the table's only run" grep -Eq '^cheapest +1 +1/1 +[0-9]' "$dir/out"
    check "no closing line for the crashed game" [ "$(tail -n 1 "$dir/out")" = \
        "Left out, the game crashed or failed: cheapest seed 1 (signal SIGSEGV (11))" ]
    ;;
exit-status | cut-log)
    # The limit is in the shell's blocks of 512 bytes. A whole save takes over 2 KB:
    # 1 KB fails it, and the game exits with status 1; 4 KB lets it be, and the game
    # exits with status 0, but its log of some 12 KB stops before its final state,
    # and before most of its Mega Meals.
    if [ "$case_name" = exit-status ]; then blocks=2; else blocks=8; fi
    (
        trap '' XFSZ # writes past the limit fail instead of killing the game
        ulimit -f $blocks
        exec "$game" --simulate --seeds 1 --seconds 1800 --strategy cheapest </dev/null
    ) >"$dir/out" 2>"$dir/err"
    status=$?
    check "exit status $status, not 1" [ "$status" -eq 1 ]
    check "not one line on standard error" [ "$(wc -l <"$dir/err")" -eq 1 ]
    if [ "$case_name" = exit-status ]; then
        check "the failed game is not named" grep -q \
            '^munch-squad: the game of seed 1 (cheapest) exited with status 1 (.*); it is left out of the table$' "$dir/err"
        ending="exit status 1"
    else
        check "the cut log is not named" [ "$(cat "$dir/err")" = \
            "munch-squad: the game of seed 1 (cheapest) exited with status 0 but its log ends without its final state; it is left out of the table" ]
        ending="no final state"
    fi
    check "the game is counted in the table" grep -Eq '^cheapest +1 +0/0 +not reached +not reached$' "$dir/out"
    check "no closing line for the game" [ "$(tail -n 1 "$dir/out")" = \
        "Left out, the game crashed or failed: cheapest seed 1 ($ending)" ]
    ;;
stopped)
    # A run stopped from outside stops its games with it: none plays on after it, and
    # nothing is left in the temporary folder.
    mkdir "$dir/tmp"
    TMPDIR="$dir/tmp" "$game" --simulate --seeds 2 --seconds 2592000 --strategy cheapest --jobs 2 >"$dir/out" 2>"$dir/err" </dev/null &
    simulator=$!
    children=""
    tries=0
    while [ $(echo $children | wc -w) -lt 2 ] && [ $tries -lt 1000 ]; do
        children=$(cat "/proc/$simulator/task/$simulator/children" 2>/dev/null)
        tries=$((tries + 1))
        sleep 0.01
    done
    sleep 0.5 # both games have started playing
    kill -TERM $simulator
    wait $simulator
    status=$?
    check "two games were never seen running" [ $(echo $children | wc -w) -eq 2 ]
    check "exit status $status, not 143" [ "$status" -eq 143 ]
    check "the stop is not said in one line" [ "$(cat "$dir/err")" = \
        "munch-squad: stopped by SIGTERM (15); the games still running (2) were stopped and no table is printed" ]
    check "a table was printed" [ ! -s "$dir/out" ]
    for child in $children; do
        if kill -0 "$child" 2>/dev/null; then
            echo "$case_name: game $child still runs"
            kill -KILL "$child"
            failed=1
        fi
    done
    check "the games' folders are left behind" [ -z "$(ls -A "$dir/tmp")" ]
    ;;
hung-plot)
    # A gnuplot that never ends: stopped after the run's --timeout (shorter than its
    # minute), the table printed before it.
    mkdir "$dir/bin"
    printf '#!/bin/sh\necho $$ > "%s/gnuplot.pid"\nexec sleep 600\n' "$dir" >"$dir/bin/gnuplot"
    chmod +x "$dir/bin/gnuplot"
    started=$(date +%s)
    PATH="$dir/bin:$PATH" "$game" --simulate --seeds 1 --seconds 60 --timeout 3 --plot "$dir/t.png" >"$dir/out" 2>"$dir/err" </dev/null
    status=$?
    took=$(($(date +%s) - started))
    check "exit status $status, not 1" [ "$status" -eq 1 ]
    check "no table" grep -Eq '^cheapest +1 +1/1 +[0-9]' "$dir/out"
    check "the stop is not said in one line" [ "$(cat "$dir/err")" = \
        "munch-squad: gnuplot was still drawing $dir/t.png after 3 s and was stopped; the plot is not drawn" ]
    check "stopped after $took s, not after its 3 s" [ "$took" -ge 3 -a "$took" -lt 40 ]
    plotter=$(cat "$dir/gnuplot.pid" 2>/dev/null)
    check "gnuplot never started" [ -n "$plotter" ]
    if [ -n "$plotter" ] && kill -0 "$plotter" 2>/dev/null; then
        echo "$case_name: gnuplot still runs"
        failed=1
    fi
    ;;
*)
    echo "no such case: $case_name"
    exit 2
    ;;
esac
finish
