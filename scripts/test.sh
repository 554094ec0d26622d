#!/usr/bin/env bash
# Sets up, then checks and runs everything: the format of every C++ file, the
# arrows between the program's folders (scripts/check_arrows.py), the fuzzers for a minute each, the whole suite built with the sanitizers, then
# the build as users get it with clang-tidy over all of its sources, and its
# suite: the in-process tests on Qt's offscreen platform, the tests that drive
# the real window under Xvfb, and the tests of the installed files and the
# package.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh test
bash scripts/format.sh
python3 scripts/check_arrows.py
bash scripts/fuzz.sh
bash scripts/test-sanitized.sh
bash scripts/build.sh
# Every source rather than those changed since main: CI tests a fresh clone of
# main, where nothing has changed since it.
bash scripts/tidy.sh --all
ctest --preset dev
bash scripts/windows.sh
