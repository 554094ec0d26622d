#!/usr/bin/env bash
# Sets up, then checks and runs everything: the format of every C++ file, the
# arrows between the program's folders (scripts/check_arrows.py), the fuzzers for a minute each, the whole suite built with the sanitizers, then
# the build as users get it with clang-tidy over all of its sources, and its
# suite: the in-process tests on Qt's offscreen platform, the tests that drive
# the real window under Xvfb, and the tests of the installed files and the
# package; then the build on Qt 5.15 and its in-process tests; then the build
# on Debian 13 (Qt 6.8) in a chroot kept between runs, its in-process tests
# and the tree a screen reader gets. The Windows build is a command of its own,
# scripts/windows.sh (README.md, "Windows").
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
bash scripts/test-qt5.sh
bash scripts/test-debian13.sh
