#!/usr/bin/env bash
# Builds the program in release mode, writes the demo site into a scratch folder
# (LOGLENS_DEMO_DIR, default: a folder under the temporary directory) and starts
# the program on it. While the program runs, the demo site's live mode keeps
# changing the line watcher's files (a caller on line 1, line 3 going to sleep);
# LOGLENS_DEMO_LIVE=0 leaves them still. Arguments are handed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
loglens_build_release loglens demosite
site=${LOGLENS_DEMO_DIR:-${TMPDIR:-/tmp}/loglens-demo}
rm -rf "$site"
while IFS='=' read -r name value; do
    export "$name=$value"
done < <(build/release/tools/demosite/demosite "$site" build/release/src/loglens)
live=
if [ "${LOGLENS_DEMO_LIVE:-1}" != 0 ]; then
    build/release/tools/demosite/demosite --live "$site" &
    live=$!
    trap 'kill "$live" 2>/dev/null || true' EXIT
fi
status=0
"$site/bin/loglens" "$@" || status=$?
exit "$status"
