#!/usr/bin/env bash
# Sets up, builds the program, the baseline window and the benchmarks in
# Release into build-bench/, runs every benchmark and prints one table.
# Arguments go to bench/run_bench.py (for example --startup-runs 40).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh bench
build_preset bench >/dev/null
exec python3 bench/run_bench.py build-bench --json build-bench/bench-results.json "$@"
