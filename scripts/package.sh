#!/usr/bin/env bash
# Sets up, builds the program without its tests, packs it as a Debian package
# into build-package/ and prints the package's path.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh package
build_preset package
rm -f build-package/lineplot_*.deb
cpack --preset package >/dev/null
ls "$PWD"/build-package/lineplot_*.deb
