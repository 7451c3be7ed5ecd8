#!/usr/bin/env bash
# Idle cost of a call list that follows the logs: loglens /AUTOLOG with FOLLOWLOGS on the
# demo site (live mode off, so no log changes), measured by idle_cpu.sh; then, under
# strace, how often the system is asked about the logs. Targets: those of idle_cpu.sh, and at most
# one status of the system per log a second.
#
#   bench/calllist_idle.sh [build dir] [seconds]
#
# Measured on 2 Jan 2027, the logs' directories watched by the kernel: 0.024% of a core,
# 1.0 wake-ups a second, no look at the 6 logs in 10 s (polled: about one a log a second).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
period=${2:-10}
loglens=$build/src/loglens
demosite=$build/tools/demosite/demosite
if [ ! -x "$loglens" ] || [ ! -x "$demosite" ]; then
    echo "build loglens and demosite into $build first (see README, Benchmarks)" >&2
    exit 1
fi

site=$(mktemp -d)
socket="loglens-calllist-$$"
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server 2>/dev/null || true
    rm -rf "$site"
}
trap cleanup EXIT
env_lines=$("$demosite" "$site/demo" "$loglens")
printf 'FOLLOWLOGS\r\n' >> "$site/demo/bin/LOGLENS.CFG"
command="env $(echo "$env_lines" | tr '\n' ' ') LOGLENS_DEMO_LIVE=0 $site/demo/bin/loglens /AUTOLOG"
# The list's title says that it follows the logs.
IDLE_COMMAND="$command" IDLE_READY="calls, following" IDLE_LABEL="loglens, call list following" \
    bench/idle_cpu.sh - "$period"

command -v strace >/dev/null || { echo "strace is not installed: no count of the looks" >&2; exit 0; }
tm new-session -d -x 80 -y 25 \
    "export TERM=tmux-256color LC_ALL=C.UTF-8; echo \$\$ > $site/pid; exec $command"
for _ in $(seq 100); do
    tm capture-pane -p -t 0 2>/dev/null | grep -q "calls, following" && break
    sleep 0.1
done
sleep 1
timeout --signal=INT "$period" strace -f -q -e trace=%stat,%file -p "$(cat "$site/pid")" \
    -o "$site/strace.txt" 2>/dev/null || true
logs=$(find "$site/demo/log" -maxdepth 1 -type f | wc -l)
looks=$(grep -c "$site/demo/log/" "$site/strace.txt" || true)
awk -v looks="$looks" -v logs="$logs" -v period="$period" 'BEGIN {
    printf "  looks at the %d logs: %d in %d s = %.2f per log a second\n", logs, looks, period, looks / logs / period
}'
