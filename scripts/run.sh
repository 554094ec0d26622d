#!/usr/bin/env bash
# Installs what building and running need, builds the program alone into
# build-release/ and starts it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh run
build_preset release
exec ./build-release/app/lineplot
