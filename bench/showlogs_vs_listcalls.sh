#!/usr/bin/env bash
# The time from F3 to the list of calls drawn (ShowLogs with its progress windows on the
# in-memory backend) beside the time of the --list-calls core, on the same generated logs:
# ten nodes of MB_PER_NODE (default 100), both shapes of bench_loggen. Goal: F3 within 1.2
# times --list-calls. Best of RUNS (default 5) repetitions each.
# Measured on 2 Jan 2027 (load 2.7): standard 93.9 ms to 105.1 ms (0.89), short 129.8 ms to
# 148.4 ms (0.87).
# Usage: bench/showlogs_vs_listcalls.sh [BUILD_DIR] (default build/bench, a Release build
# with -DLOGLENS_BENCH=ON) [MB_PER_NODE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
mb=${2:-100}
runs=${RUNS:-5}
program=$build/bench/bench_showlogs
[[ -x $program ]] || { echo "build $program first" >&2; exit 1; }

uptime
printf '%-9s %8s %12s %14s %7s %5s\n' shape MB "F3 ms" "list-calls ms" ratio goal
for shape in standard short; do
    # The best real time of each benchmark's repetitions, in milliseconds.
    best=$(LOGLENS_BENCH_MB=$mb LOGLENS_BENCH_SHAPE=$shape "$program" \
        --benchmark_repetitions="$runs" --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /^"BM_[A-Za-z]+\/real_time"$/ {
                     gsub(/"|\/real_time/, "", $1); t = $3 + 0
                     if (!($1 in m) || t < m[$1]) m[$1] = t
                 }
                 END { print m["BM_ShowLogsAnalysis"], m["BM_ListCalls"] }')
    read -r f3 list <<<"$best"
    printf '%-9s %8d %12.1f %14.1f %7.3f %5s\n' "$shape" $((10 * mb)) "$f3" "$list" \
        "$(echo "$f3 / $list" | bc -l)" 1.2
done
