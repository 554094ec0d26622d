#!/usr/bin/env bash
# Sets up, builds and runs every test: the fuzzers for a minute each, the whole
# suite built with the sanitizers, then the suite as users get it: the
# in-process tests on Qt's offscreen platform, the tests that drive the real
# window under Xvfb, and the tests of the installed files and the package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/fuzz.sh
bash scripts/test-sanitized.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
