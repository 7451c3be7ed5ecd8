#!/usr/bin/env bash
# Builds the picture tool in release mode and draws the monitor on a fresh demo
# site into docs/screenshots/ (SVG files, one per picture of the tool's script).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
loglens_build_release screenshots demosite
rm -f docs/screenshots/*.svg
tools/screenshots/shoot.sh build/release/tools/demosite/demosite \
    build/release/tools/screenshots/screenshots docs/screenshots
ls docs/screenshots/*.svg
