#!/usr/bin/env bash
# Checks that every tracked C++ file is in the tree's one style (.clang-format),
# with the clang-format release the presets name; --fix rewrites the files
# instead.
set -euo pipefail
source "$(dirname "$0")/common.sh"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    "clang-format-$clang_version" -i "${files[@]}"
else
    "clang-format-$clang_version" --dry-run -Werror "${files[@]}"
    echo "format: ${#files[@]} files in style"
fi
