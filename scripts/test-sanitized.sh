#!/usr/bin/env bash
# Sets up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test of the program there. Any report fails
# its test: the build never recovers from an error, so the first one ends the
# process, and a leak found at exit makes its status non-zero. The packaging
# tests check files rather than memory, and would install the sanitized build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINEPLOT_SANITIZE=ON >/dev/null
cmake --build build-asan --parallel 4

ctest --test-dir build-asan --output-on-failure --parallel 4 --exclude-regex '^packaging_'
