#!/usr/bin/env bash
# Sets up, builds the program without its tests, packs it as a Debian package
# into build-package/ and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINEPLOT_BUILD_TESTS=OFF >/dev/null
cmake --build build-package --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f build-package/lineplot_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/lineplot_*.deb
