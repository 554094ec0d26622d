#!/usr/bin/env bash
# Builds the program and renders its window with the graph of y = x + 5 to
# docs/screenshot.png, with squared paper and a point to docs/screenshot-point.png,
# and with three lines compared to docs/screenshot-compare.png.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh screenshot
build_preset release
python3 scripts/screenshot.py build-release/app/lineplot
