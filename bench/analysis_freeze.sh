#!/usr/bin/env bash
# Does a long log analysis freeze the screen? loglens in a private tmux (80x25) with the
# ten line windows open (/VIEW, IDLEDELAY 0) on a demo site whose logs are a generated
# set of about 1 GB (ten nodes, MB_PER_NODE each, McMail and RA), while bench_soak_driver
# writes a new step counter into every line's screen file every 20 ms. The screen is
# sampled every 20 ms before and during the analysis (F3, until the list of calls shows):
# the longest time the line windows' counter and the clock gadget stood still. Target:
# no stand-still of more than 100 ms beyond the line windows' refresh (the counter moves
# on each idle pass, the clock once a second).
#
#   bench/analysis_freeze.sh [build dir] [MB_PER_NODE]    (defaults: build/bench, 100)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
mb=${2:-100}
run=freeze
. bench/busy_site.sh
make_busy_site "$mb"
bytes=$(cat "$site"/log/*.LOG | wc -c)  # also warms the cache

tm new-session -d -x 80 -y 25 \
    "export TERM=tmux-256color LC_ALL=C.UTF-8 $(echo "$env_lines" | tr '\n' ' ');
     exec $site/bin/loglens /VIEW"
for _ in $(seq 100); do
    tm capture-pane -p -t 0 2>/dev/null | grep -q "F3 Log" && break
    sleep 0.1
done
"$driver" "$site" 3600 20 4 >/dev/null &
driver_pid=$!
sleep 1

# One sample a line: seconds, the first line window's counter, the clock gadget, and
# whether the list of calls shows.
samples=${FREEZE_SAMPLES:-$work/samples}
sample() {
    local screen step clock listed
    screen=$(tm capture-pane -p -t 0)
    step=-
    [[ $screen =~ Step\ ([0-9]+) ]] && step=${BASH_REMATCH[1]}
    clock=${screen:72:8}
    listed=0
    [[ $screen == *"at a glance"* ]] && listed=1
    echo "$EPOCHREALTIME $step $clock $listed" >>"$samples"
}
sample_for() {  # $1 seconds, or until the list shows with "list"
    local until=$1 t0=$EPOCHREALTIME
    while :; do
        sample
        if [ "$until" = list ]; then
            [ "$(tail -1 "$samples" | awk '{ print $4 }')" = 1 ] && break
            awk -v t0="$t0" -v t="$EPOCHREALTIME" 'BEGIN { exit !(t - t0 > 600) }' && break
        else
            awk -v t0="$t0" -v t="$EPOCHREALTIME" -v s="$until" 'BEGIN { exit !(t - t0 > s) }' && break
        fi
        sleep 0.02
    done
}

sample_for 3
echo mark >>"$samples"
tm send-keys -t 0 F3
sample_for list

# Longest stand-still of the counter and of the clock, before and during the analysis.
awk -v bytes="$bytes" '
    function report(name) {
        if (last - stepAt > stepGap) stepGap = last - stepAt
        if (last - clockAt > clockGap) clockGap = last - clockAt
        printf "  %-18s %6.1f s, %d samples (every %.0f ms): counter still for at most %.0f ms, clock for at most %.0f ms\n",
            name, last - first, n, 1000 * (last - first) / (n > 1 ? n - 1 : 1), 1000 * stepGap, 1000 * clockGap
    }
    function reset() { n = 0; stepGap = 0; clockGap = 0; step = ""; clock = "" }
    BEGIN { reset(); printf "loglens, ten line windows, IDLEDELAY 0, F3 over %.2f GB of logs\n", bytes / 1e9 }
    $1 == "mark" { report("before F3:"); reset(); next }
    {
        t = $1
        if (n == 0) { first = t; stepAt = t; clockAt = t }
        if ($2 != step) { if (step != "" && t - stepAt > stepGap) stepGap = t - stepAt; step = $2; stepAt = t }
        if ($3 != clock) { if (clock != "" && t - clockAt > clockGap) clockGap = t - clockAt; clock = $3; clockAt = t }
        last = t; n++
        if ($4 == 1) exit
    }
    END { report("during the analysis:") }' "$samples"
