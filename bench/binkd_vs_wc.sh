#!/usr/bin/env bash
# Generates one binkd log of 200 MB (sessions interleaved, as binkd writes them) in a
# temporary directory and times `wc -l` and `loglens --list-calls` over it, warm cache,
# best of RUNS (default 5), the analysis on every core. Prints both times, the speed
# ratio (goal >= 0.2), the peak resident memory against its allowance of
# 50 MB + 200 bytes a session, and the machine's load before and after, since a shared
# machine makes every figure slower.
# Measured on 2 Jan 2027, 15 hardware threads shared with other builds: at load 4,
# wc -l 0.036 s, loglens --list-calls 0.172 s (0.21 of wc -l); at load 7-8 0.18 of wc -l;
# peak RSS 65 MB of an allowance of 90 MB for 208863 sessions. With the entries' slabs and the
# side-by-side merge, at load 2.7: 0.136 s, 0.262 of wc -l, peak RSS 65 MB.
# Usage: bench/binkd_vs_wc.sh [BUILD_DIR] (default build/release-gcc, a Release build with
# -DLOGLENS_BENCH=ON) [MB] (default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release-gcc}
mb=${2:-200}
runs=${RUNS:-5}
gen=$build/bench/bench_loggen
program=$build/src/loglens
[[ -x $gen && -x $program ]] || { echo "build $gen and $program first" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/loglens-binkd-XXXXXX")
trap 'rm -rf "$dir"' EXIT
sessions=$("$gen" --binkd "$dir/binkd" "$mb" | awk '{print $3}')
cat "$dir/binkd" >/dev/null  # warm the cache
mkdir "$dir/bin"
cp "$program" "$dir/bin/loglens"
printf 'BINKDLOG %s/binkd*\n' "$dir" >"$dir/bin/LOGLENS.CFG"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
best() { sort -n | head -1; }
now() { date +%s.%N; }
wc_times=() program_times=()
for ((i = 0; i < runs; i++)); do
    t0=$(now); wc -l "$dir/binkd" >/dev/null; t1=$(now)
    "$dir/bin/loglens" --list-calls >"$dir/calls"; t2=$(now)
    wc_times+=("$(echo "$t1 - $t0" | bc -l)")
    program_times+=("$(echo "$t2 - $t1" | bc -l)")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
wc_best=$(printf '%s\n' "${wc_times[@]}" | best)
program_best=$(printf '%s\n' "${program_times[@]}" | best)
calls=$(wc -l <"$dir/calls")
rss_kb=$(/usr/bin/time -f '%M' "$dir/bin/loglens" --list-calls 2>&1 >/dev/null | tail -1)
printf 'log           %d bytes, %d sessions generated, %d calls listed\n' \
    "$(stat -c %s "$dir/binkd")" "$sessions" "$calls"
printf 'threads       %d hardware threads; load %s before, %s after\n' "$(nproc)" \
    "$load_before" "$load_after"
printf 'wc -l         %.3f s (best of %d: %s)\n' "$wc_best" "$runs" "${wc_times[*]}"
printf 'list-calls    %.3f s (best of %d: %s)\n' "$program_best" "$runs" "${program_times[*]}"
printf 'speed ratio   %.3f of wc -l (goal >= 0.2)\n' "$(echo "$wc_best / $program_best" | bc -l)"
printf 'peak RSS      %d KB; allowance 50 MB + 200 B/session = %d KB\n' "$rss_kb" \
    "$(( (50 * 1024 * 1024 + 200 * calls) / 1024 ))"
