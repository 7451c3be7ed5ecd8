#!/usr/bin/env bash
# Builds the picture tool in release mode and draws the monitor on a fresh demo
# site into docs/screenshots/ (SVG files, one per picture of the tool's script).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
loglens_ensure_packages
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/shots -DCMAKE_BUILD_TYPE=Release -DLOGLENS_TESTS=OFF >/dev/null
cmake --build build/shots -j "$jobs" --target screenshots demosite
rm -f docs/screenshots/*.svg
tools/screenshots/shoot.sh build/shots/tools/demosite/demosite \
    build/shots/tools/screenshots/screenshots docs/screenshots
ls docs/screenshots/*.svg
