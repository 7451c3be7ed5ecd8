#!/usr/bin/env bash
# What the line watcher costs while it waits for the site to change, and how soon a
# change shows: loglens with ten multiline windows and two busy-per-hour windows
# (/VIEW=10 /BPH=2), IDLEDELAY 0, live mode off, in a private tmux (132x50).
#
#   1. unchanged site: CPU of the process (utime+stime) over the period, then the file
#      system calls (strace -f -c, trace=%file,%stat) and those naming a file the
#      windows watch, over another 10 s.                  Targets: < 0.1% of a core, 0.
#   2. how long until a changed screen file (line 1), a new busy flag RABUSY.5 (its
#      caller's name) and a new online message to the fake node are on the screen,
#      five times each.                                   Target: < 100 ms.
#   3. 5,000 unrelated files in each watched directory and 100 changes a second to
#      them: CPU over the period.                         Target: < 1% of a core.
#   4. as 1, with the kernel's events off (LOGLENS_INOTIFY=0: every directory
#      polled, as on a file system that sends none): CPU and calls as before.
#
#   bench/linewatch_notify.sh [build dir] [seconds]
#
# Measured on 2 Jan 2027 (60 s periods): 1. 0.033% of a core, 27 file system calls in 10 s,
# none naming a watched file (polling before: 0.55%, 8,610 calls, 5,848 of them watched
# files); 2. 5-6 ms for each change (before: 14-51 ms); 3. 0.25% (before: 8.3%); 4. 0.53%
# and 9,942 calls, the polling as before.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release-gcc}
period=${2:-60}
loglens=$build/src/loglens
demosite=$build/tools/demosite/demosite
[ -x "$loglens" ] && [ -x "$demosite" ] || { echo "build loglens and demosite into $build first" >&2; exit 1; }
for tool in tmux strace python3; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
site=$work/demo
socket="loglens-notify-$$"
toucher=
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
    local path
    [ -n "$toucher" ] && kill "$toucher" 2>/dev/null
    path=$(tm display-message -p '#{socket_path}' 2>/dev/null || true)
    tm kill-server 2>/dev/null || true
    [ -n "$path" ] && rm -f "$path"
    rm -rf "$work"
}
trap cleanup EXIT

env_lines=$("$demosite" "$site" "$loglens")
sed -i -e 's/^IDLEDELAY.*/IDLEDELAY  0\r/' "$site/bin/LOGLENS.CFG"
watched_dirs="mcmail mcmail/sema c/RA c/RA/SEM"
ticks=$(getconf CLK_TCK)
pid=

start() {  # start EXTRA_ENV: the program in tmux, waiting until its windows show
    tm kill-server 2>/dev/null || true
    tm new-session -d -x 132 -y 50 \
        "export TERM=tmux-256color LC_ALL=C.UTF-8; echo \$\$ > $work/pid; exec env $(echo "$env_lines" | tr '\n' ' ') $1 $site/bin/loglens /VIEW=10 /BPH=2"
    for _ in $(seq 100); do
        tm capture-pane -p -t 0 2>/dev/null | grep -q "Node 10" && break
        sleep 0.1
    done
    tm capture-pane -p -t 0 | grep -q "Node 10" || { echo "loglens did not start" >&2; tm capture-pane -p -t 0 >&2; exit 1; }
    pid=$(cat "$work/pid")
    sleep 3  # the first passes after start-up, and directories older than 2 s
}

cpu() {  # cpu LABEL: the share of a core over the period (ticks, and schedstat's ns)
    local c0 c1 n0 n1 t0 t1
    t0=$(date +%s.%N); c0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); n0=$(awk '{ print $1 }' "/proc/$pid/schedstat")
    sleep "$period"
    t1=$(date +%s.%N); c1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); n1=$(awk '{ print $1 }' "/proc/$pid/schedstat")
    awk -v l="$1" -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v ns="$((n1 - n0))" \
        'BEGIN { el = t1 - t0; printf "  %-44s %4d ticks in %.1f s = %.3f%% of a core (schedstat %.3f%%)\n", l, c, el, 100 * c / hz / el, 100 * ns / 1e9 / el }'
}

calls() {  # file system calls over 10 s, and those that name a watched file
    local out=$work/strace.txt
    timeout --signal=INT 10 strace -f -q -e trace=%file,%stat -p "$pid" -o "$out" 2>/dev/null || true
    local all site_files
    all=$(grep -c '(' "$out" || true)
    site_files=$(grep -ciE 'MCMAIL[0-9]*\.(SCR|INT)|MCMSLEEP|RABUSY|USERON|USERDOES|NODE[0-9]+\.RA' "$out" || true)
    echo "  file system calls in 10 s:                   $all, naming a watched file: $site_files"
}

screen_has() { tm capture-pane -p -t 0 | grep -q "$1"; }
# shows TEXT: milliseconds from now until TEXT is on the screen (5 s at most)
shows() {
    local t0 now
    t0=$(date +%s%N)
    for _ in $(seq 1000); do
        screen_has "$1" && break
        sleep 0.005
    done
    now=$(date +%s%N)
    screen_has "$1" || { echo "timeout"; return; }
    echo $(((now - t0) / 1000000))
}

screen_file() {  # screen_file TEXT: line 1's screen file with TEXT at its top left
    python3 - "$site/mcmail/MCMAIL1.SCR" "$1" <<'EOF'
import sys
text = sys.argv[2].encode()
cells = bytearray(b' \x1f' * (78 * 11))
for i, c in enumerate(text):
    cells[2 * i] = c
open(sys.argv[1], 'r+b').write(cells)
EOF
}

caller() {  # caller LINE NAME: the line's USERON.BBS record names NAME
    python3 - "$site/c/RA/USERON.BBS" "$1" "$2" <<'EOF'
import sys
line, name = int(sys.argv[2]), sys.argv[3].encode()
record = bytearray(214)
record[0] = len(name); record[1:1 + len(name)] = name
record[72] = line
with open(sys.argv[1], 'r+b') as f:
    f.seek((line - 1) * 214); f.write(record)
EOF
}

latencies() {
    local s r m
    s=(); r=(); m=()
    for i in 1 2 3 4 5; do
        sleep 0.5
        screen_file "SCRN$i$$"
        s+=("$(shows "SCRN$i$$")")
        caller 5 "Caller$i$$"
        rm -f "$site/c/RA/SEM/RABUSY.5"
        sleep 0.5
        : > "$site/c/RA/SEM/RABUSY.5"
        r+=("$(shows "Caller$i$$")")
        printf '\r\n\x0b[0FMessage%s\x0b[07\r\n' "$i$$" > "$site/c/RA/SEM/NODE4.RA"
        m+=("$(shows "Message$i$$")")
        sleep 0.3
        tm send-keys -t 0 Enter  # closes the message box
    done
    echo "  screen file shown after (ms):                ${s[*]}"
    echo "  new busy flag shown after (ms):              ${r[*]}"
    echo "  online message shown after (ms):             ${m[*]}"
}

echo "loglens, ten multiline windows and two busy-per-hour windows, IDLEDELAY 0, $period s periods"
start ""
echo "1. unchanged site"
cpu "CPU:"
calls
echo "2. changes"
latencies
echo "3. 5,000 unrelated files a directory, 100 changes a second"
for dir in $watched_dirs; do
    (cd "$site/$dir" && seq -f 'unrelated%04g.tmp' 1 5000 | xargs touch)
done
(
    i=0
    while :; do
        for dir in $watched_dirs; do : > "$site/$dir/unrelated$((i % 5000)).tmp"; done
        i=$((i + 1))
        sleep 0.04  # four directories: about 100 changes a second
    done
) &
toucher=$!
sleep 3
cpu "CPU:"
kill "$toucher"; toucher=
for dir in $watched_dirs; do rm -f "$site/$dir"/unrelated*.tmp; done
echo "4. no events from the kernel (LOGLENS_INOTIFY=0), unchanged site"
start "LOGLENS_INOTIFY=0"
cpu "CPU:"
calls
