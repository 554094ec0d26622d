#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the project's C++ sources, against the
# compile commands of the build they belong to: the fuzzers' sources against
# build-fuzz/, every other one against the dev build in build/. Both are built
# first, for the moc output the tests include.
#
#     bash scripts/tidy.sh          the sources changed since the merge base with main
#     bash scripts/tidy.sh --all    every source
#     bash scripts/tidy.sh FILE...  the sources named
#
# A header is checked through the sources that include it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ "${1:-}" = --all ]; then
    mapfile -t files < <(git ls-files '*.cpp')
elif (($#)); then
    files=("$@")
else
    # A clone has main only as origin/main.
    base="$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main)"
    # Committed, staged, unstaged and new sources alike.
    mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp'
                           git ls-files --others --exclude-standard -- '*.cpp'; } | sort -u)
fi

# run-clang-tidy takes each file as a pattern for the paths it knows.
fuzz=() other=()
for file in "${files[@]}"; do
    pattern="^$(printf '%s' "$PWD/$file" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
    case "$file" in fuzz/*) fuzz+=("$pattern") ;; *) other+=("$pattern") ;; esac
done

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
failed=0
# Only the findings are shown: run-clang-tidy names every file it starts, and
# clang-tidy counts the warnings it left in system headers.
tidy() {
    local preset="$1" tree="$2"
    shift 2
    (($#)) || return 0
    build_preset "$preset" >/dev/null
    if "run-clang-tidy-$clang_version" -quiet -p "$tree" -j "$CMAKE_BUILD_PARALLEL_LEVEL" \
            -clang-tidy-binary "clang-tidy-$clang_version" "$@" >"$log" 2>&1; then
        echo "tidy: $# sources of $tree/, no finding"
    else
        grep -v -e '^clang-tidy-' -e 'warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' \
            -e '^Error while processing' "$log" >&2 || true
        echo "tidy: findings in the sources of $tree/ above" >&2
        failed=1
    fi
}
tidy dev build "${other[@]}"
tidy fuzz build-fuzz "${fuzz[@]}"
((${#files[@]})) || echo "tidy: no source to check"
exit "$failed"
