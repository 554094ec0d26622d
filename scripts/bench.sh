#!/usr/bin/env bash
# Sets up, builds the program, the baseline window and the benchmarks in
# Release into build-bench/, runs every benchmark and prints one table.
# Arguments go to bench/run_bench.py (for example --startup-runs 40).
set -euo pipefail
cd "$(dirname "$0")/.."
# The start-up probe reads the screen through Xlib; valgrind counts the
# instructions of the start-up.
bash scripts/setup.sh libx11-dev valgrind
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINEPLOT_BUILD_TESTS=OFF \
    -DLINEPLOT_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --parallel 4 >/dev/null
exec python3 bench/run_bench.py build-bench --json build-bench/bench-results.json "$@"
