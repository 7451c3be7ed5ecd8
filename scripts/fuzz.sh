#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) into build/fuzz and runs
# each for a fixed number of executions over its seeds in tests/fuzz/<target>.
#   scripts/fuzz.sh [executions per target] [target...]
# FUZZ_SECONDS=n runs each target for n seconds instead (for long local runs). New
# inputs go to build/fuzz/corpus/<target>, findings to build/fuzz/findings/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
loglens_ensure_packages
jobs=$(nproc 2>/dev/null || echo 2)
runs=${1:-40000}  # all targets together about 1.5 minutes on two cores
shift || true

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in tests/fuzz/*/; do
        targets+=("$(basename "$dir")")
    done
fi

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DLOGLENS_FUZZ=ON -DLOGLENS_TESTS=OFF -DLOGLENS_WERROR=ON >/dev/null
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

if [ -n "${FUZZ_SECONDS:-}" ]; then
    limit=(-max_total_time="$FUZZ_SECONDS")
else
    limit=(-runs="$runs")
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$t
    findings=build/fuzz/findings/$t
    mkdir -p "$corpus" "$findings"
    log=build/fuzz/$t.log
    start=$SECONDS
    # The first folder takes what the run finds new; the seeds stay as they are.
    if build/fuzz/fuzz/fuzz_"$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "tests/fuzz/$t" >"$log" 2>&1; then
        echo "fuzz_$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') executions, $((SECONDS - start)) s"
    else
        echo "fuzz_$t FAILED (see $log):"
        grep -E 'ERROR|invariant broken|runtime error|SUMMARY' "$log" | head -5
        failed+=("$t")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "Fuzz findings in: ${failed[*]}" >&2; exit 1; }
