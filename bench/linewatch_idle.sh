#!/usr/bin/env bash
# Idle cost of the line watcher: loglens with the ten multiline windows open
# (/VIEW), IDLEDELAY 0 (a refresh on every idle pass), on the demo site with
# lines 1-3 populated and lines 4-10 without files, live mode off, and 5,000
# unrelated files in each directory the windows look into.
# Targets: under 1% of a core, and no bytes written by ticks where no file changed
# (the clock's redraw once a second aside).
#
#   bench/linewatch_idle.sh [build dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
period=${2:-30}
loglens=$build/src/loglens
demosite=$build/tools/demosite/demosite
[ -x "$loglens" ] && [ -x "$demosite" ] || {
    echo "build loglens and demosite into $build first (see README, Benchmarks)" >&2
    exit 1
}

site=$(mktemp -d)
trap 'rm -rf "$site"' EXIT
env_lines=$("$demosite" "$site/demo" "$loglens")
sed -i 's/^IDLEDELAY.*/IDLEDELAY 0/' "$site/demo/bin/LOGLENS.CFG"
grep -q '^IDLEDELAY' "$site/demo/bin/LOGLENS.CFG" || printf 'IDLEDELAY 0\r\n' >> "$site/demo/bin/LOGLENS.CFG"
for dir in mcmail mcmail/sema c/RA c/RA/SEM; do
    (cd "$site/demo/$dir" && seq -f 'unrelated%04g.tmp' 1 5000 | xargs touch)
done
# A directory changed in the last 2 s is listed again now and then (a change in the
# same tick of the file system's clock keeps its time): measure a quiet site.
sleep 3

IDLE_COMMAND="env $(echo "$env_lines" | tr '\n' ' ') $site/demo/bin/loglens /VIEW" \
IDLE_READY="McMail 1.00" \
IDLE_LABEL="loglens, ten multiline windows, IDLEDELAY 0, 5,000 files a directory" \
    bench/idle_cpu.sh - "$period"
