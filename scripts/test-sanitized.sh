#!/usr/bin/env bash
# Sets up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test of the program there but the packaging
# ones. Any report fails its test: the build never recovers from an error, so
# the first one ends the process, and a leak found at exit makes its status
# non-zero. Then it builds the start-up's test with ThreadSanitizer into
# build-tsan/ and runs it: the start-up is where the program has threads.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh test
build_preset sanitized
ctest --preset sanitized
build_preset thread
ctest --preset thread
