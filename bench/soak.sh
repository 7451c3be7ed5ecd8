#!/usr/bin/env bash
# A day of load in short: loglens in a private tmux (80x25) on a demo site of ten lines,
# with the ten line windows and two busy-per-hour windows open (/VIEW /BPH=2), IDLEDELAY 0
# and the fake node logged on (AUTOFAKE), while bench_soak_driver changes the line files
# and the outbound every 100 ms and appends a line to a log every second. This script
# sends an online message to the fake node every few seconds, closes each box it sees
# (Enter), and every minute reads the logs again (Ctrl+F3, Esc; the first time half a
# minute in) and opens the Outbound Manager (Alt+O, Esc). At the end Alt+X.
# Targets: no crash; resident memory after the first minute grows by less than 1 MB;
# under 5% of a core; every online message shown exactly once; no trace of the fake node
# after the normal shutdown. Prints the figures; exit code 1 when a target was missed.
#
#   bench/soak.sh [build dir] [minutes]         (defaults: build/bench, 30)
#   SOAK_LOG_MB=2 (log MB a node)  SOAK_MESSAGE_SECONDS=5 (seconds between messages)
#   SOAK_LOG_EVERY=10 (driver steps between two log lines; 0 none): every call appended
#   stays in the call list, so the list's growth counts into the memory figure
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
minutes=${2:-30}
log_mb=${SOAK_LOG_MB:-2}
message_every=${SOAK_MESSAGE_SECONDS:-5}
log_every=${SOAK_LOG_EVERY:-10}
run=soak
. bench/busy_site.sh
# The site: ten nodes' logs from the generator in place of the demo's three.
make_busy_site "$log_mb"
cfg=$site/bin/LOGLENS.CFG
printf 'AUTOFAKE\r\n' >>"$cfg"
fake=$(awk '/^FAKENODE/ { print $2 + 0 }' "$cfg")
sem=$site/c/RA/SEM

tm new-session -d -x 80 -y 25 \
    "export TERM=tmux-256color LC_ALL=C.UTF-8 $(echo "$env_lines" | tr '\n' ' ');
     echo \$\$ > $work/pid; $site/bin/loglens /VIEW /BPH=2; echo \$? > $work/rc; sleep 3600"
screen() { tm capture-pane -p -t 0 2>/dev/null || true; }
# Waits up to $2 tenths of a second for the screen to show (or, with !, lose) text $1.
wait_for() {
    local text=$1 tenths=$2 negate=${3:-}
    for ((i = 0; i < tenths; i++)); do
        if screen | grep -qF -- "$text"; then
            [ -z "$negate" ] && return 0
        else
            [ -n "$negate" ] && return 0
        fi
        sleep 0.1
    done
    return 1
}
wait_for "F3 Log" 100 || { echo "loglens did not start" >&2; screen >&2; exit 1; }
shell_pid=$(cat "$work/pid")
pid=$(cat "/proc/$shell_pid/task/$shell_pid/children")
pid=${pid%% *}
"$driver" "$site" $((minutes * 60 + 10)) 100 "$fake" "$log_every" >"$work/driver.out" &
driver_pid=$!

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
alive() { kill -0 "$pid" 2>/dev/null && [ ! -e "$work/rc" ]; }

sent=0 shown=0 missed=0 repeated=0 outbound_opened=0 outbound_missing=0 rereads=0
declare -A seen=()
reading_rss=""  # resident KB after each reading of the logs
# Every message text on the screen now that was closed before is shown a second time.
check_repeats() {
    local id
    for id in $(screen | grep -o 'Soak message [0-9]*' | awk '{ print $3 }' | sort -u); do
        [ -n "${seen[$id]:-}" ] && [ "$id" != "${1:-}" ] && repeated=$((repeated + 1))
    done
    return 0
}
send_message() {
    sent=$((sent + 1))
    local text="Soak message $sent."
    # Written beside the file and renamed, so the program never reads half of it.
    printf '%s\r\n' "$text" >"$sem/soak.tmp"
    mv "$sem/soak.tmp" "$sem/NODE$fake.RA"
    if wait_for "$text" 100; then
        shown=$((shown + 1))
        seen[$sent]=1
        tm send-keys -t 0 Enter
        wait_for "$text" 50 ! || repeated=$((repeated + 1))
    else
        missed=$((missed + 1))
    fi
}
every_minute() {
    tm send-keys -t 0 C-F3
    if wait_for "at a glance" 600; then
        rereads=$((rereads + 1))
        tm send-keys -t 0 Escape
        wait_for "at a glance" 50 !
        reading_rss+=" $(rss_kb)"
    fi
    local before after
    before=$(screen | md5sum)
    tm send-keys -t 0 M-o
    sleep 1
    after=$(screen | md5sum)
    if [ "$before" != "$after" ] && screen | grep -qi "outbound"; then
        outbound_opened=$((outbound_opened + 1))
        tm send-keys -t 0 Escape
        sleep 0.5
    else
        outbound_missing=$((outbound_missing + 1))  # not there yet on this build
    fi
}

start=$(date +%s)
end=$((start + minutes * 60))
next_message=$((start + message_every))
# The first reading of the logs falls into the first minute, which is not measured.
next_minute=$((start + 30))
rss_first= cpu_first= t_first=
rss_max=0
while alive && [ "$(date +%s)" -lt "$end" ]; do
    now=$(date +%s)
    if [ -z "$rss_first" ] && [ "$now" -ge $((start + 60)) ]; then
        rss_first=$(rss_kb) cpu_first=$(cpu_ticks) t_first=$(date +%s.%N)
    fi
    rss=$(rss_kb 2>/dev/null || echo 0)
    [ "${rss:-0}" -gt "$rss_max" ] && rss_max=$rss
    if [ "$now" -ge "$next_minute" ]; then
        every_minute
        next_minute=$((next_minute + 60))
    elif [ "$now" -ge "$next_message" ]; then
        send_message
        next_message=$((now + message_every))
    fi
    check_repeats
    sleep 0.2
done

crashed=no
alive || crashed=yes
if [ -n "$rss_first" ] && [ "$crashed" = no ]; then
    rss_last=$(rss_kb) cpu_last=$(cpu_ticks) t_last=$(date +%s.%N)
else
    rss_last=0 cpu_last=0 t_last=0
fi
kill "$driver_pid" 2>/dev/null || true
wait "$driver_pid" 2>/dev/null || true
driver_pid=

# The normal shutdown, then what the fake node left.
[ "$crashed" = no ] && tm send-keys -t 0 M-x
for _ in $(seq 100); do [ -e "$work/rc" ] && break; sleep 0.1; done
rc=$(cat "$work/rc" 2>/dev/null || echo "none")
traces=""
for f in "RABUSY.$fake" "USERDOES.$fake" "NODE$fake.RA"; do
    [ -e "$sem/$f" ] && traces+=" $f"
done
[ -e "$site/mcmail/MCMAIL$fake.SCR" ] && traces+=" MCMAIL$fake.SCR"
nonzero() { tail -c +$(($2 + 1)) "$1" | head -c "$3" | tr -d '\0' | wc -c; }
[ "$(nonzero "$site/c/RA/USERON.BBS" $(((fake - 1) * 214)) 214)" -eq 0 ] || traces+=" USERON.BBS record"
[ "$(nonzero "$site/mcmail/MCMAIL.INT" $(((fake - 1) * 40)) 40)" -eq 0 ] || traces+=" MCMAIL.INT record"

growth_kb=$((rss_last - rss_first))
cpu_percent=$(awk -v c0="$cpu_first" -v c1="$cpu_last" -v t0="$t_first" -v t1="$t_last" -v hz="$ticks" \
    'BEGIN { el = t1 - t0; if (el <= 0) print "?"; else printf "%.2f", 100 * (c1 - c0) / hz / el }')
steps=$(awk '{ print $1 }' "$work/driver.out" 2>/dev/null || echo "?")
calls=$(awk '{ print $3 }' "$work/driver.out" 2>/dev/null || echo "?")
ok=yes
printf 'loglens soak, %d minutes: ten line windows, two busy-per-hour windows, IDLEDELAY 0, %d MB of logs a node\n' \
    "$minutes" "$log_mb"
printf '  driver steps:       %s (every 100 ms); calls appended to the logs: %s (a line every %s steps)\n' \
    "${steps:-?}" "${calls:-?}" "$log_every"
printf '  crash:              %s (exit code %s after Alt+X)\n' "$crashed" "$rc"
printf '  resident memory:    %s KB after the first minute, %s KB at the end, growth %d KB (max %s KB)\n' \
    "$rss_first" "$rss_last" "$growth_kb" "$rss_max"
printf '  CPU after minute 1: %s%% of a core\n' "$cpu_percent"
printf '  online messages:    %d sent, %d shown once, %d not shown, %d shown again\n' \
    "$sent" "$shown" "$missed" "$repeated"
printf '  logs read again:    %d times (Ctrl+F3); resident KB after each:%s\n' "$rereads" "$reading_rss"
printf '  Outbound Manager:   opened %d times, %d times Alt+O opened nothing\n' "$outbound_opened" "$outbound_missing"
printf '  fake-node traces:   %s\n' "${traces:- none}"
[ "$crashed" = no ] && [ "$rc" = 0 ] || ok=no
[ "$growth_kb" -lt 1024 ] || ok=no
awk -v c="$cpu_percent" 'BEGIN { exit !(c != "?" && c < 5) }' || ok=no
[ "$missed" -eq 0 ] && [ "$repeated" -eq 0 ] && [ "$shown" -eq "$sent" ] || ok=no
[ -z "$traces" ] || ok=no
echo "  all targets met:    $ok"
[ "$ok" = yes ]
