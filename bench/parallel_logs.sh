#!/usr/bin/env bash
# The analysis of large logs beside `wc -l`, on logs of both shapes of bench_loggen (the
# standard calls, and the short calls of a mailer that polls its hubs all day, about twice
# as many a megabyte):
#   one    one McMail log of 200 MB               goal: at least 1/5 of the speed of wc -l
#   two    two McMail logs of 100 MB each         goal: at least 1/4
#   ten    ten nodes of 100 MB (McMail and RA)    goal: at least 1/2
# Warm cache, every core (CORES to take fewer, e.g. CORES=4), `wc -l` and
# `loglens --list-calls` timed in turns in one run, each the best of RUNS (default 5).
# Memory: the analysis' peak resident set, allowed 50 MB + 200 bytes a call.
# Prints one table, a row per shape and case: both times, their ratio against the goal,
# the peak memory against the allowance, the calls listed, and whether both goals are met. uptime is printed first:
# on a busy machine the figures are worth little.
# Measured on 2 Jan 2027 (15 hardware threads, load 3.7), ratio to wc -l and peak MB:
#   standard  one 0.474 (44 MB)  two 0.918 (44 MB)  ten 1.218 (256 of 310 MB)
#   short     one 0.391 (86 MB)  two 0.606 (83 MB)  ten 0.819 (507 of 578 MB)
#   before the short-call work the short shape gave 0.193, 0.195 and 0.246 (load 7-9).
# Usage: bench/parallel_logs.sh [BUILD_DIR] (default build/bench, a Release build with
# -DLOGLENS_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${RUNS:-5}
gen=$build/bench/bench_loggen
program=$build/src/loglens
[[ -x $gen && -x $program ]] || { echo "build $gen and $program first" >&2; exit 1; }
cores=${CORES:-$(nproc)}
cpus=0-$((cores - 1))

dir=$(mktemp -d "${TMPDIR:-/tmp}/loglens-parallel-XXXXXX")
trap 'rm -rf "$dir"' EXIT

# set_up NAME SHAPE_OPTION MB_PER_NODE NODES [mcm]: generated logs in $dir/NAME (McMail logs
# only with mcm), the program beside a LOGLENS.CFG that names them.
set_up() {
    local d=$dir/$1
    mkdir -p "$d/bin"
    # shellcheck disable=SC2086 # no shape option for the standard shape
    "$gen" $2 "$d" "$3" "$4" >/dev/null
    [[ ${5:-} == mcm ]] && rm -f "$d"/RA*.LOG
    cp "$program" "$d/bin/loglens"
    printf 'MCMLOG %s/MCMAIL$N.LOG\r\nRALOG %s/RA$N.LOG\r\nMAXNODES %d\r\n' "$d" "$d" "$4" \
        >"$d/bin/LOGLENS.CFG"
}

now() { date +%s.%N; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

uptime
printf '%s cores, best of %d runs\n' "$cores" "$runs"
printf '%-9s %-4s %7s %10s %9s %7s %6s %9s %11s %9s %5s\n' shape case MB "loglens s" "wc -l s" \
    ratio goal "peak MB" "allowed MB" calls met
for shape in standard short; do
    option=
    [[ $shape == short ]] && option=--short-calls
    # Two nodes of 200 MB and one of 400 MB, their RA logs removed: McMail logs of 100 and 200 MB.
    set_up "$shape-two" "$option" 200 2 mcm
    set_up "$shape-one" "$option" 400 1 mcm
    set_up "$shape-ten" "$option" 100 10
    for case in one two ten; do
        d=$dir/$shape-$case
        goal=$(case $case in one) echo 0.20 ;; two) echo 0.25 ;; ten) echo 0.50 ;; esac)
        cat "$d"/*.LOG >/dev/null # warm the cache
        mb=$(($(cat "$d"/*.LOG | wc -c) / 1000000))
        calls=$("$d/bin/loglens" --list-calls 2>/dev/null | wc -l)
        wc_times=() list_times=()
        for ((i = 0; i < runs; i++)); do
            t0=$(now)
            taskset -c "$cpus" wc -l "$d"/*.LOG >/dev/null
            t1=$(now)
            taskset -c "$cpus" "$d/bin/loglens" --list-calls >/dev/null 2>&1
            t2=$(now)
            wc_times+=("$(echo "$t1 - $t0" | bc -l)")
            list_times+=("$(echo "$t2 - $t1" | bc -l)")
        done
        w=$(best "${wc_times[@]}")
        l=$(best "${list_times[@]}")
        rss_kb=$(taskset -c "$cpus" /usr/bin/time -f '%M' "$d/bin/loglens" --list-calls 2>&1 \
            >/dev/null | tail -1)
        ratio=$(echo "$w / $l" | bc -l)
        peak=$(echo "$rss_kb / 1024" | bc -l)
        allowed=$(echo "50 + 200 * $calls / 1048576" | bc -l)
        met=no
        [[ $(echo "$ratio >= $goal && $peak <= $allowed" | bc -l) == 1 ]] && met=yes
        printf '%-9s %-4s %7d %10.3f %9.3f %7.3f %6s %9.1f %11.1f %9d %5s\n' "$shape" "$case" \
            "$mb" "$l" "$w" "$ratio" "$goal" "$peak" "$allowed" "$calls" "$met"
        rm -rf "$d"
    done
done
