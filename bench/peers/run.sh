#!/usr/bin/env bash
# Side by side: our big numbers against break_infinity.js, our save file against
# .NET's BinaryFormatter (Mono). Builds our side (bench_peers), installs the pinned
# break_infinity.js from npm and compiles the C# side with mcs in a work folder,
# writes one operand file and one save file that all three read, then runs the
# three programs in turn, ROUNDS times, and prints the median of each operation:
#
#   operation    ours (ns)    theirs (ns)    theirs / ours
#
# Usage: bench/peers/run.sh   (ROUNDS=5 COUNT=2000000 SAVES=4000 WORK=build/peers by default;
# OURS=path/to/bench_peers measures another build of our side, an older one say)
# Needs node and npm, mono-devel, and the release build's prerequisites. Not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/bench/peers"
rounds=${ROUNDS:-5}
count=${COUNT:-2000000}
saves=${SAVES:-4000}
work=${WORK:-$root/build/peers}
mkdir -p "$work"

cd "$root"
ours=${OURS:-}
if [ -z "$ours" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j4 --target bench_peers >/dev/null
    ours="$root/build/release/bench/peers/bench_peers"
fi

cp "$here/package.json" "$here/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
mcs -nologo -out:"$work/MunchSquad.exe" -main:SaveBench "$root/tools/nrbf-peer/Peer.cs" "$here/SaveBench.cs"

"$ours" --write "$work"
results="$work/results.txt"
: >"$results"
for round in $(seq "$rounds"); do
    "$ours" --run "$work" "$count" "$saves" --benchmark_format=csv 2>/dev/null \
        | awk -F, 'NR > 1 && $1 !~ /^"?name/ { gsub(/"/, "", $1); sub(/\/iterations:.*/, "", $1); print "ours", $1, $3 }' >>"$results"
    BI_MODULES="$work/node_modules" node "$here/theirs.js" "$work" "$count" | sed 's/^/theirs /' >>"$results"
    mono "$work/MunchSquad.exe" "$work" "$saves" | sed 's/^/theirs /' >>"$results"
    echo "round $round of $rounds done" >&2
done

grep -q "^theirs same_bytes yes" "$results" && same="byte-identical" || same="NOT byte-identical"
awk -v same="$same" '
    $2 == "same_bytes" { next }
    { v[$1 " " $2] = v[$1 " " $2] " " $3; if (!($2 in seen)) { seen[$2] = 1; order[n++] = $2 } }
    function median(list,   a, k, i, j, t) {
        k = split(list, a, " ")
        for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END {
        printf "%-18s %12s %12s %10s\n", "operation", "ours (ns)", "theirs (ns)", "ratio"
        for (i = 0; i < n; i++) {
            o = median(v["ours " order[i]]); t = median(v["theirs " order[i]])
            printf "%-18s %12.1f %12.1f %9.1fx\n", order[i], o, t, t / o
        }
        print "peers: add ... text against break_infinity.js, save_* against BinaryFormatter; the save files are " same
    }' "$results"
