# Sourced by the runs of the real program on a busy site (soak.sh, analysis_freeze.sh):
# the programs of a build, a private tmux, a demo site of ten lines with generated logs,
# and the cleanup of all of it on exit. Set build and run (the run's name) first.

loglens=$build/src/loglens
demosite=$build/tools/demosite/demosite
driver=$build/bench/bench_soak_driver
loggen=$build/bench/bench_loggen
for program in "$loglens" "$demosite" "$driver" "$loggen"; do
    [ -x "$program" ] || { echo "build $program first (see README, Benchmarks)" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/loglens-$run-XXXXXX")
site=$work/demo
socket="loglens-$run-$$"
driver_pid=
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
    local path
    [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null
    path=$(tm display-message -p '#{socket_path}' 2>/dev/null || true)
    tm kill-server 2>/dev/null || true
    [ -n "$path" ] && rm -f "$path"
    rm -rf "$work"
}
trap cleanup EXIT

# make_busy_site MB_PER_NODE: the demo site with ten nodes' generated logs in place of
# the demo's three, IDLEDELAY 0; env_lines holds the environment the program needs.
make_busy_site() {
    env_lines=$("$demosite" "$site" "$loglens")
    "$loggen" "$site/log" "$1" 10 >/dev/null
    for n in $(seq 10); do
        mv "$site/log/MCMAIL$n.LOG" "$site/log/MCM$n.LOG"
    done
    sed -i -e 's/^IDLEDELAY.*/IDLEDELAY  0\r/' -e 's/^MAXNODES.*/MAXNODES   10\r/' \
        "$site/bin/LOGLENS.CFG"
}
