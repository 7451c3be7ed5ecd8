#!/usr/bin/env bash
# The analysis of few large logs spread over the cores: times `wc -l` and
# `loglens --list-calls` side by side (warm cache, best of RUNS, default 5) on
#   - two McMail logs of 100 MB each,
#   - one McMail log of 200 MB,
#   - the ten nodes of bench/loglens_vs_wc.sh (1 GB of McMail and RA logs),
# each with 2, 4 and all cores (taskset), and the analysis' peak resident memory beside
# its allowance of 50 MB + 200 bytes per call.
# Usage: bench/parallel_logs.sh [BUILD_DIR] (default build/bench, a Release build with
# -DLOGLENS_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${RUNS:-5}
gen=$build/bench/bench_loggen
program=$build/src/loglens
[[ -x $gen && -x $program ]] || { echo "build $gen and $program first" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/loglens-parallel-XXXXXX")
trap 'rm -rf "$dir"' EXIT

# set NAME MB_PER_NODE NODES [mcm]: generated logs in $dir/NAME (McMail logs only with mcm),
# the program beside a LOGLENS.CFG that names them.
set_up() {
    local d=$dir/$1
    mkdir -p "$d/bin"
    "$gen" "$d" "$2" "$3" >/dev/null
    [[ ${4:-} == mcm ]] && rm -f "$d"/RA*.LOG
    cp "$program" "$d/bin/loglens"
    printf 'MCMLOG %s/MCMAIL$N.LOG\r\nRALOG %s/RA$N.LOG\r\nMAXNODES %d\r\n' "$d" "$d" "$3" \
        >"$d/bin/LOGLENS.CFG"
}
set_up two 200 2 mcm
set_up one 400 1 mcm
set_up ten 100 10

best() { sort -n | head -1; }
seconds() { # CPUS COMMAND...: the best wall time of runs runs
    local cpus=$1 t0 t1 times=()
    shift
    for ((i = 0; i < runs; i++)); do
        t0=$(date +%s.%N)
        taskset -c "$cpus" "$@" >/dev/null 2>&1
        t1=$(date +%s.%N)
        times+=("$(echo "$t1 - $t0" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | best
}

all=$(nproc)
printf '%-22s %5s %10s %12s %7s %9s %10s\n' logs cores "wc -l s" "list-calls s" ratio "peak MB" "allowed MB"
for set in two one ten; do
    d=$dir/$set
    cat "$d"/*.LOG >/dev/null  # warm the cache
    mb=$(( $(cat "$d"/*.LOG | wc -c) / 1000000 ))
    calls=$("$d/bin/loglens" --list-calls 2>/dev/null | wc -l)
    for cores in 2 4 "$all"; do
        cpus=0-$((cores - 1))
        w=$(seconds "$cpus" wc -l "$d"/*.LOG)
        l=$(seconds "$cpus" "$d/bin/loglens" --list-calls)
        rss_kb=$(taskset -c "$cpus" /usr/bin/time -v "$d/bin/loglens" --list-calls 2>&1 >/dev/null |
            awk -F: '/Maximum resident set size/ {print $2 + 0}')
        printf '%-22s %5d %10.3f %12.3f %7.3f %9.1f %10.1f\n' \
            "$set ($(ls "$d"/*.LOG | wc -l) logs, $mb MB)" "$cores" "$w" "$l" \
            "$(echo "$w / $l" | bc -l)" "$(echo "$rss_kb / 1024" | bc -l)" \
            "$(echo "50 + 200 * $calls / 1048576" | bc -l)"
    done
done
