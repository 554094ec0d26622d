#!/usr/bin/env bash
# Sets up, builds and runs every test: the in-process ones on Qt's offscreen
# platform and the ones that drive the real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
