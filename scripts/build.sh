#!/usr/bin/env bash
# Configures and builds the program and its tests into build/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build_preset dev
