#!/usr/bin/env bash
# Builds the program, its modules, its tests and the benchmark programs against
# Qt 5.15 (the qt5 preset, build-qt5/), with warnings as errors, checks that
# nothing built links Qt 6, and runs every in-process test on it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh test
build_preset qt5
for file in build-qt5/app/lineplot build-qt5/lib/*/lineplot/*.so; do
    if ldd "$file" | grep -q 'libQt6'; then
        echo "test-qt5.sh: $file links Qt 6:" >&2
        ldd "$file" | grep 'libQt6' >&2
        exit 1
    fi
done
ctest --preset qt5
