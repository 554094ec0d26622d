#!/usr/bin/env bash
# Sets up, builds the program, the baseline window, the floors and the
# benchmarks in Release into build-bench/, runs every benchmark under a
# session bus, as on a desktop, and prints one table.
# Arguments go to bench/run_bench.py (for example --startup-pairs 200).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh bench
build_preset bench >/dev/null
# dbus-daemon complains that it may not raise its limit of open files; the
# bus works all the same.
exec dbus-run-session -- python3 bench/run_bench.py build-bench --json build-bench/bench-results.json "$@" \
    2> >(grep -v 'Failed to set fd limit' >&2)
