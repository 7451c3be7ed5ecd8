#!/usr/bin/env bash
# Generates 1 GB of site logs (ten nodes of 100 MB: McMail and RA, both line forms) in a
# temporary directory and times `wc -l` and the --list-calls analysis over them, side by
# side, warm cache, best of RUNS (default 5). Prints both times, the speed ratio and the
# analysis' peak resident memory. SHAPE=short takes the logs of short calls (see
# bench/parallel_logs.sh, which also times one and two large logs).
# Usage: bench/loglens_vs_wc.sh [BUILD_DIR] (default build/bench, a Release build with
# -DLOGLENS_BENCH=ON) [MB_PER_NODE] (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
mb=${2:-100}
runs=${RUNS:-5}
gen=$build/bench/bench_loggen
list=$build/bench/bench_listcalls
program=$build/src/loglens
[[ -x $gen && -x $list && -x $program ]] || { echo "build $gen, $list and $program first" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/loglens-wc-XXXXXX")
trap 'rm -rf "$dir"' EXIT
shape=()
[[ ${SHAPE:-} == short ]] && shape=(--short-calls)
"$gen" "${shape[@]}" "$dir" "$mb" 10
cat "$dir"/*.LOG >/dev/null  # warm the cache
# The program itself, with a LOGLENS.CFG beside it that names the generated logs.
mkdir "$dir/bin"
cp "$program" "$dir/bin/loglens"
printf 'MCMLOG %s/MCMAIL$N.LOG\r\nRALOG %s/RA$N.LOG\r\nMAXNODES 10\r\n' "$dir" "$dir" >"$dir/bin/LOGLENS.CFG"

best() { sort -n | head -1; }
now() { date +%s.%N; }
wc_times=() list_times=() program_times=()
for ((i = 0; i < runs; i++)); do
    t0=$(now); wc -l "$dir"/*.LOG >/dev/null; t1=$(now)
    "$list" "$dir" >/dev/null 2>"$dir/stderr"; t2=$(now)
    "$dir/bin/loglens" --list-calls >/dev/null; t3=$(now)
    wc_times+=("$(echo "$t1 - $t0" | bc -l)")
    list_times+=("$(echo "$t2 - $t1" | bc -l)")
    program_times+=("$(echo "$t3 - $t2" | bc -l)")
done
wc_best=$(printf '%s\n' "${wc_times[@]}" | best)
list_best=$(printf '%s\n' "${list_times[@]}" | best)
program_best=$(printf '%s\n' "${program_times[@]}" | best)
calls=$(awk '{print $2}' "$dir/stderr")
rss_kb=$(awk '{print $4}' "$dir/stderr")
if [[ -x /usr/bin/time ]]; then
    rss_kb=$(/usr/bin/time -f '%M' "$dir/bin/loglens" --list-calls 2>&1 >/dev/null | tail -1)
fi
bytes=$(cat "$dir"/*.LOG | wc -c)
printf 'logs          %d bytes, %d calls\n' "$bytes" "$calls"
printf 'threads       %d hardware threads (the analysis reads the logs side by side)\n' "$(nproc)"
printf 'wc -l         %.3f s (best of %d: %s)\n' "$wc_best" "$runs" "${wc_times[*]}"
printf 'list-calls    %.3f s (best of %d: %s)\n' "$list_best" "$runs" "${list_times[*]}"
printf 'loglens --list-calls %.3f s (best of %d: %s)\n' "$program_best" "$runs" "${program_times[*]}"
printf 'speed ratio   %.3f of wc -l for loglens --list-calls, %.3f for the analysis core (goal >= 0.5)\n' \
    "$(echo "$wc_best / $program_best" | bc -l)" "$(echo "$wc_best / $list_best" | bc -l)"
printf 'peak RSS      %d KB; allowance 50 MB + 200 B/call = %d KB\n' "$rss_kb" \
    "$(( (50 * 1024 * 1024 + 200 * calls) / 1024 ))"
