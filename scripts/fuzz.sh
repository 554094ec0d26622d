#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ and runs each one for the given
# number of seconds (60 by default), all at once, on a copy of its committed
# corpus. Fails when any target finds an input that breaks a property, crashes,
# leaks, hangs or runs out of memory; such inputs are kept in
# build-fuzz/findings/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds="${1:-60}"
targets=(fuzz_text_to_number fuzz_number_to_text fuzz_graph)

bash scripts/setup.sh fuzz
# The compiler follows the clang release of this Debian (scripts/common.sh).
cmake --preset fuzz -DCMAKE_CXX_COMPILER="clang++-$clang_version" >/dev/null
cmake --build --preset fuzz

# The copies may grow as the fuzzers learn; the committed corpus stays small.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$PWD/build-fuzz/findings"
mkdir -p "$findings"

pids=()
for target in "${targets[@]}"; do
    cp -r "fuzz/corpus/$target" "$work/$target"
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$findings/$target-" -print_final_stats=1 "$work/$target" \
        >"$work/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for index in "${!targets[@]}"; do
    target="${targets[$index]}"
    if wait "${pids[$index]}"; then
        echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') inputs in ${seconds} s, nothing found"
    else
        failed=1
        echo "$target: FOUND A PROBLEM" >&2
        tail -n 60 "$work/$target.log" >&2
    fi
done
exit "$failed"
