#!/bin/sh
# Every option's value that the program cannot use is refused by the program itself:
# one line on standard error that names the option, exit status 2, nothing on
# standard output, and no data folder touched.
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
runs=0

# refuse OPTION ARGS...: the run must stop at once with a line about OPTION.
refuse() {
    option="$1"
    shift
    runs=$((runs + 1))
    home="$dir/$runs"
    mkdir "$home"
    out=$(cd "$home" && HOME="$home/home" XDG_DATA_HOME="$home/xdg" timeout 20 "$game" "$@" 2>"$dir/err" </dev/null)
    status=$?
    err=$(cat "$dir/err")
    lines=$(printf '%s\n' "$err" | wc -l)
    case "$err" in
    "munch-squad: $option"*) named=yes ;;
    *) named=no ;;
    esac
    if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || [ -n "$out" ] || [ "$named" = no ] || [ -n "$(ls -A "$home")" ]; then
        echo "not refused as it should be: $* (status $status, standard output '$out', errors '$err')"
        failed=1
    fi
}

for v in '' -1 -0.5 nan NaN inf -inf 1e400 2592001 99999999999999999999 0x10 +5 ' 5' '5 ' 10s; do
    refuse --seconds --headless --seconds "$v"
done
for v in '' -1 31 30.0001 nan inf 1e400 0x1 many; do
    refuse --taps --headless --taps "$v"
done
for v in '' -1 18446744073709551616 99999999999999999999999 1.5 0x10 +1 ' 1' nan; do
    refuse --seed --headless --seed "$v"
done
for v in '' yesterday 0000-01-01T00:00:00 2026-02-29T10:00:00 2026-13-01T10:00:00 2026-12-32T10:00:00 \
    2026-12-23T24:00:00 2026-12-23T10:60:00 2026-12-23T10:00:60 ' 2026-12-23T10:00:00' +026-12-23T10:00:00 \
    2026-1-5T10:00:00 2026-12-23T10:00:00Z 2026-12-23T10:00:00.5 2026-12-23T10:00:00.-12 99999-12-23T10:00:00 \
    9999-12-31T23:59:59; do
    refuse --start --headless --start "$v"
done
for v in '' 0x0 99x1920 1080x4097 -1080x1920 1080 1080x 18446744073709551717x1920 '1080 x 1920' 1080x1920x3 nanxnan; do
    refuse --size --headless --size "$v"
done
for v in '' 0 -1 1001 99999999999999999999 1.5 nan; do
    refuse --seeds --simulate --seeds "$v"
done
for v in '' 0 -1 257 99999999999999999999 2.5 nan; do
    refuse --jobs --simulate --jobs "$v"
done
for v in '' 0 0.5 -1 86401 nan inf 1e400 99999999999999999999 0x10 ' 5' soon; do
    refuse --timeout --simulate --timeout "$v"
done
for v in '' 0/1 1/0 2/1 1/1001 1001/1001 1 /2 1/ x/y -1/2 1/2/3 ' 1/2' 1.5/2 nan/2; do
    refuse --shard --simulate --shard "$v"
done
for v in '' , nothing 'cheapest,' 'cheapest,,bite' CHEAPEST; do
    refuse --strategy --simulate --strategy "$v"
done
refuse --strategy --headless --strategy cheapest,bite
for option in --data --screenshot --record; do
    refuse $option --headless $option ''
done
refuse --replay --replay ''
for v in '' -1 nan inf 2592001 1e400 soon ' 5'; do
    refuse --at --replay some.rec --screenshot x.png --at "$v"
done
for option in --csv --plot --results; do
    refuse $option --simulate $option ''
done
exit $failed
