#!/usr/bin/env bash
# Writes a fresh demo site into a scratch folder and takes the pictures of the
# monitor on it, with the environment the demo site generator prints.
#
#   shoot.sh <demosite program> <screenshots program> <folder for the pictures>
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: shoot.sh <demosite program> <screenshots program> <folder for the pictures>" >&2
    exit 2
fi
demosite=$1
screenshots=$2
out=$3
site=$(mktemp -d "${TMPDIR:-/tmp}/loglens-shots-XXXXXX")
trap 'rm -rf "$site"' EXIT
# The program file beside LOGLENS.CFG is never started: the tool runs in its place.
env_lines=$("$demosite" "$site" "$screenshots")
while IFS='=' read -r name value; do
    export "$name=$value"
done <<<"$env_lines"
"$screenshots" "$site" "$out"
