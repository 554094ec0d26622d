#!/usr/bin/env bash
# Builds the program and renders its window with the graph of y = x + 5 to docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
python3 scripts/screenshot.py build/app/lineplot
