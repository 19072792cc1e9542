#!/bin/sh
# A sweep's shards merged: the same table and CSV as the sweep run whole (through GNU
# parallel too), the games left out named as the whole run names them, and results
# files that are damaged, of other options or not the whole sweep refused with one
# line that names the file, exit status 1 and no table.
#   merge_test.sh GAME SWEEP_SCRIPT whole|parallel|left-out|refused
game="$1"
sweep="$2"
case_name="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
fail() {
    echo "$case_name: $*"
    failed=1
}
# same WHAT A B: the two files are byte for byte the same.
same() {
    cmp -s "$2" "$3" || { fail "$1 differs from the whole run's"; diff "$2" "$3" | head -20; }
}
options="--seeds 3 --seconds 600 --strategy cheapest,best-bps,bite,pets --boosts"

case "$case_name" in
whole)
    # Shards played one by one and merged in another order give the whole run's table.
    "$game" --simulate $options --csv whole.csv >whole.txt || fail "the whole run failed"
    for k in 1 2 3 4 5; do
        "$game" --simulate $options --shard $k/5 --results r$k >/dev/null || fail "shard $k/5 failed"
    done
    "$game" --merge r4 r2 r5 r1 r3 --csv merged.csv >merged.txt || fail "the merge failed"
    same "the merged table" whole.txt merged.txt
    same "the merged CSV" whole.csv merged.csv
    # The lines of every shard in one file are the sweep too.
    cat r1 r2 r3 r4 r5 >all
    "$game" --merge all >joined.txt || fail "the merge of one joined file failed"
    same "the joined file's table" whole.txt joined.txt
    grep -Eq '^pets +1 +[0-3]/3 ' whole.txt || fail "the table has no pets row: $(cat whole.txt)"
    ;;
parallel)
    # Four shards fanned out by GNU parallel on this machine, then merged.
    command -v parallel >/dev/null || { echo "GNU parallel is not installed (tools/install-deps.sh installs it)"; exit 1; }
    "$game" --simulate $options --csv whole.csv >whole.txt || fail "the whole run failed"
    bash "$sweep" --shards 4 --game "$game" --keep kept -- $options --csv swept.csv >swept.txt 2>err || fail "the sweep failed: $(cat err)"
    same "the table through parallel" whole.txt swept.txt
    same "the CSV through parallel" whole.csv swept.csv
    [ "$(ls kept/*.results | wc -l)" -eq 4 ] || fail "not four shards' files kept: $(ls kept)"
    ;;
left-out)
    # Games stopped at their budget are named by the merge as by the whole run, which
    # exits with status 1; each shard wrote every line, so it did its work (status 0).
    long="--seeds 2 --seconds 2592000 --timeout 1 --strategy cheapest,bite --jobs 4"
    "$game" --simulate $long >whole.txt 2>/dev/null
    [ $? -eq 1 ] || fail "the whole run did not exit with status 1"
    for k in 1 2; do
        "$game" --simulate $long --shard $k/2 --results r$k 2>/dev/null || fail "shard $k/2 did not exit with status 0"
    done
    "$game" --merge r2 r1 >merged.txt 2>/dev/null
    [ $? -eq 1 ] || fail "the merge did not exit with status 1"
    same "the merged table" whole.txt merged.txt
    grep -qx 'Left out, stopped after 1 s of real time: cheapest seed 1, cheapest seed 2, bite seed 1, bite seed 2' merged.txt \
        || fail "the games left out are not named: $(cat merged.txt)"
    ;;
refused)
    "$game" --simulate --seeds 2 --seconds 120 --strategy cheapest,bite --shard 1/2 --results a >/dev/null || fail "shard 1/2 failed"
    "$game" --simulate --seeds 2 --seconds 120 --strategy cheapest,bite --shard 2/2 --results b >/dev/null || fail "shard 2/2 failed"
    "$game" --simulate --seeds 2 --seconds 60 --strategy cheapest,bite --shard 2/2 --results other >/dev/null || fail "the other sweep failed"
    "$game" --simulate --seeds 2 --seconds 120 --strategy cheapest,bite --boosts --shard 2/2 --results boosted >/dev/null || fail "the boosted sweep failed"
    line=$(head -n 1 b)
    edit() { printf '%s\n' "$line" | sed "$1"; }
    : >empty
    printf '%s\n' "$(head -n 1 a)" >short
    edit 's/"results":1/"results":2/' >newer
    edit 's/"ended":"played"/"ended":"lost"/' >ended
    edit 's/"megaMeals":\[[0-9.]*/"megaMeals":[-1/' >negative
    edit 's/"megaMeals":\[\([0-9.]*\),/"megaMeals":[\1,1e300,/' >unordered
    edit 's/"seed":[0-9]*/"seed":9/' >stranger
    edit 's/"strategy":"[a-z-]*"/"strategy":"greedy"/' >strategy
    edit 's/"--seconds","120"/"--seconds","-5"/' >badoption
    edit 's/"fault":""/"fault":"exit status 1"/' >faulted
    printf '%s\n' "$line" | head -c 100 >cut
    cat a >twice; head -n 1 a >>twice
    # name EXPECTED FILES...: the merge refuses with exactly this line.
    refused() {
        expected="$1"
        shift
        out=$("$game" --merge "$@" 2>err)
        status=$?
        [ "$status" -eq 1 ] && [ -z "$out" ] && [ "$(cat err)" = "munch-squad: $expected" ] \
            || fail "--merge $*: status $status, output '$out', errors '$(cat err)', not '$expected'"
    }
    refused "cannot read missing: No such file or directory" a missing
    refused "empty holds no games" a empty
    refused "cut line 1: not a line of results (a JSON object)" a cut
    refused "newer line 1: results of version 2, which this build does not read (it reads 1)" a newer
    refused "ended line 1: \"ended\" is not played, stopped or failed" a ended
    refused "negative line 1: \"megaMeals\" is not a list of game times in order" a negative
    refused "unordered line 1: \"megaMeals\" is not a list of game times in order" a unordered
    refused "strategy line 1: \"strategy\" is not one of cheapest, best-bps, bite or pets" a strategy
    refused "faulted line 1: a game that failed says how, and only one that failed" a faulted
    refused "stranger: cheapest seed 9 is not a game of its sweep" a b stranger
    refused "other was made with other options than a (--seconds 60, not 120); files of one sweep only can be merged" a other
    refused "boosted was made with other options than a (--boosts, not without it); files of one sweep only can be merged" a boosted
    refused "badoption line 1: its options are refused: --seconds must be a number of seconds from 0 to 2592000, not '-5'" badoption a
    refused "cheapest seed 1 is twice in twice; each game is merged once" twice
    refused "cheapest seed 1 is in a and in twice; each game is merged once" a twice
    refused "the files hold 2 of the sweep's 4 games; missing: cheapest seed 2, bite seed 2 (a shard's file not given?)" a
    refused "the files hold 1 of the sweep's 4 games; missing: cheapest seed 2, bite seed 1, bite seed 2 (a shard's file not given?)" short
    # A merge takes only the table's own options.
    out=$("$game" --merge a b --seconds 5 2>&1)
    [ $? -eq 2 ] && [ "$out" = "munch-squad: --seconds is not for --merge, which takes the sweep's options from its files" ] \
        || fail "--merge with --seconds: '$out'"
    "$game" --merge b a >/dev/null || fail "the two shards do not merge"
    ;;
esac
exit $failed
