#!/usr/bin/env bash
# A balance sweep cut into shards that GNU parallel plays on this machine's cores or
# on the machines named in a file, then merged into the one table the sweep run whole
# would print. Parallel does the scheduling, the copying back and the retries.
#
#   tools/sweep.sh [--shards N] [--machines FILE] [--game PATH] [--keep DIR] -- SIMULATION OPTIONS
#
# The simulation's options are --simulate's (--seeds, --seconds, --strategy, ...);
# --csv and --plot go to the merge. --machines is parallel's --sshloginfile: one
# login a line ("host", "user@host", ":" for this machine), each with munch-squad
# installed at the same path (or on its PATH, with --game munch-squad); a machine
# plays one shard at a time, with all its cores. Without it the shards share this
# machine's cores. --keep DIR keeps the shards' results files (and parallel's job log).
set -euo pipefail

shards=""
machines=""
game="$(cd "$(dirname "$0")/.." && pwd)/build/release/munch-squad"
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
    --shards) shards="$2"; shift 2 ;;
    --machines) machines="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "sweep.sh: unknown option '$1' (the simulation's options go after --)" >&2; exit 2 ;;
    esac
done
simulate=()
merge=()
while [ $# -gt 0 ]; do
    case "$1" in
    --csv | --plot) merge+=("$1" "$2"); shift 2 ;;
    --jobs | --shard | --results) echo "sweep.sh: $1 is the sweep's own to set" >&2; exit 2 ;;
    *) simulate+=("$1"); shift ;;
    esac
done
# The shards run in the results' folder: paths given here are made absolute first.
[ -n "$machines" ] && machines=$(realpath "$machines")
case "$game" in */*) game=$(realpath "$game") ;; esac
command -v parallel >/dev/null || { echo "sweep.sh: GNU parallel is not installed (Debian: parallel)" >&2; exit 2; }
cores=$(nproc)
if [ -z "$shards" ]; then
    shards=$([ -n "$machines" ] && grep -cv '^\s*\(#\|$\)' "$machines" || echo 4)
fi
case "$shards" in
'' | *[!0-9]* | 0) echo "sweep.sh: --shards must be a whole number from 1 on, not '$shards'" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="${keep:-$work}"
mkdir -p "$out"
out=$(realpath "$out")
# A wrong option is told once, not by every shard.
"$game" --simulate "${simulate[@]}" --shard "$shards/$shards" --results /dev/null --help >/dev/null 2>"$work/check" \
    || { cat "$work/check" >&2; exit 2; }

# Names of this sweep's own, as a remote shard writes its file in its login's folder,
# which another sweep may be using too; parallel brings the file back and removes it.
name="sweep-$(basename "$work")-shard"
if [ -n "$machines" ]; then
    engine=(--sshloginfile "$machines" -j 1 --return "$name-{}.results" --cleanup)
    jobs=()
else
    engine=(-j "$shards")
    jobs=(--jobs $(( (cores + shards - 1) / shards )))
fi
status=0
(cd "$out" && parallel -q --will-cite --retries 3 --joblog "$out/joblog" "${engine[@]}" \
    "$game" --simulate "${simulate[@]}" "${jobs[@]}" --shard "{}/$shards" --results "$name-{}.results" \
    ::: $(seq 1 "$shards")) || status=$?
if [ "$status" -ne 0 ]; then
    echo "sweep.sh: $status shard(s) failed after parallel's retries (see $out/joblog); the merge names the missing games" >&2
fi
files=()
for k in $(seq 1 "$shards"); do
    [ -e "$out/$name-$k.results" ] && files+=("$out/$name-$k.results")
done
[ ${#files[@]} -gt 0 ] || { echo "sweep.sh: no shard wrote its results" >&2; exit 1; }
"$game" --merge "${files[@]}" "${merge[@]}"
