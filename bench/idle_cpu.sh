#!/usr/bin/env bash
# Idle cost of a program in a real terminal: by default the framework's sample
# program tvdemo with ten open windows, in a private tmux (80x25); once it shows
# its ready text, the CPU time it uses and the bytes it writes are sampled over a
# period (10 s by default). Targets: at most 1% of a core, and no bytes at all
# from idle passes.
#
#   bench/idle_cpu.sh [path/to/tvdemo] [seconds]
#   IDLE_COMMAND='env ... loglens /VIEW' IDLE_READY='Node 10' IDLE_LABEL=... bench/idle_cpu.sh - [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

demo=${1:-build/bench/tools/tvdemo/tvdemo}
period=${2:-10}
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }
if [ "$demo" = - ]; then
    command=${IDLE_COMMAND:?IDLE_COMMAND names the program and its arguments}
    ready=${IDLE_READY:?IDLE_READY is the text the program shows when it has started}
    label=${IDLE_LABEL:-$command}
else
    [ -x "$demo" ] || { echo "no tvdemo at $demo (build with -DLOGLENS_BENCH=ON into build/bench)" >&2; exit 1; }
    command="$(realpath "$demo") --windows=10"
    ready="Text 10"
    label="tvdemo, 10 windows"
fi

work=$(mktemp -d)
socket="loglens-idle-$$"
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
    local path
    path=$(tm display-message -p '#{socket_path}' 2>/dev/null || true)
    tm kill-server 2>/dev/null || true
    [ -n "$path" ] && rm -f "$path"
    rm -rf "$work"
}
trap cleanup EXIT

# The inner shell writes its pid down and becomes the program.
tm new-session -d -x 80 -y 25 \
    "export TERM=tmux-256color LC_ALL=C.UTF-8; echo \$\$ > $work/pid; exec $command"

# Up to 10 s for it to show that it is ready.
for _ in $(seq 100); do
    tm capture-pane -p -t 0 2>/dev/null | grep -q "$ready" && break
    sleep 0.1
done
tm capture-pane -p -t 0 | grep -q "$ready" || { echo "the program did not show \"$ready\"" >&2; tm capture-pane -p -t 0 >&2; exit 1; }
pid=$(cat "$work/pid")
sleep 1  # let the first passes after start-up finish

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
cpu_ns() { awk '{ print $1 }' "/proc/$pid/schedstat" 2>/dev/null || echo 0; }
wchar() { awk '/^wchar:/ { print $2 }' "/proc/$pid/io"; }
switches() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$pid/status"; }

t0=$(date +%s.%N); c0=$(cpu_ticks); n0=$(cpu_ns); w0=$(wchar); s0=$(switches)
sleep "$period"
t1=$(date +%s.%N); c1=$(cpu_ticks); n1=$(cpu_ns); w1=$(wchar); s1=$(switches)

awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v hz="$ticks" -v n0="$n0" -v n1="$n1" \
    -v w0="$w0" -v w1="$w1" -v s0="$s0" -v s1="$s1" -v label="$label" 'BEGIN {
    el = t1 - t0
    printf "%s, idle for %.1f s\n", label, el
    printf "  CPU (utime+stime):  %d ticks = %.3f s = %.2f%% of a core\n", c1 - c0, (c1 - c0) / hz, 100 * (c1 - c0) / hz / el
    if (n1 > 0) printf "  CPU (schedstat):    %.4f s = %.3f%% of a core\n", (n1 - n0) / 1e9, 100 * (n1 - n0) / 1e9 / el
    printf "  bytes written:      %d (wchar)\n", w1 - w0
    printf "  wake-ups:           %d (voluntary context switches, %.1f/s)\n", s1 - s0, (s1 - s0) / el
}'

# A second period under strace: the write calls themselves (none expected).
if command -v strace >/dev/null; then
    out="$work/strace.txt"
    timeout --signal=INT "$period" strace -c -q -e trace=write,writev,pwrite64 -p "$pid" -o "$out" 2>/dev/null || true
    calls=$(awk '/^[ ]*[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9]+ / && $NF ~ /write/ { n += $4 } END { print n + 0 }' "$out" 2>/dev/null || echo "?")
    echo "  write calls (strace, another ${period} s): $calls"
fi

