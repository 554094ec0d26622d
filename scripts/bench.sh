#!/usr/bin/env bash
# Sets up, builds the program, the baseline window and the benchmarks in
# Release into build-bench/, runs every benchmark and prints one table.
# Arguments go to bench/run_bench.py (for example --startup-runs 40).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The start-up probe reads the screen through Xlib; valgrind counts the
# instructions of the start-up.
missing=()
for package in libx11-dev valgrind; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINEPLOT_BUILD_TESTS=OFF \
    -DLINEPLOT_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --parallel 4 >/dev/null
exec python3 bench/run_bench.py build-bench --json build-bench/bench-results.json "$@"
