# Sourced by every script: it moves to the top of the tree and sets the rules
# they share.

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# One parallelism rule for every build and test run: as many jobs as there are
# cores, but at most four, which is enough for this small tree and leaves a
# shared machine usable. CMAKE_BUILD_PARALLEL_LEVEL or CTEST_PARALLEL_LEVEL set
# beforehand wins.
jobs="$(nproc)"
((jobs <= 4)) || jobs=4
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"

# The Debian release the tree is on, read here alone: the package names that
# differ between releases follow it.
debian_release="$(. /etc/os-release && echo "${VERSION_ID:-}")"

# The clang release is named once, in CMakePresets.json; the package names and
# the clang tools follow it. Debian 13 no longer has that release, and its own
# (19) takes its place there.
clang_version="$(sed -n 's/.*"LINEPLOT_CLANG_VERSION": *"\([0-9]*\)".*/\1/p' CMakePresets.json)"
[ -n "$clang_version" ] || { echo "CMakePresets.json names no clang release" >&2; exit 1; }
[ "$debian_release" != 13 ] || clang_version=19

# Configures and builds one preset of CMakePresets.json.
build_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}
