#!/usr/bin/env bash
# Builds the program and its tests on Debian 13 (Qt 6.8) in a chroot, with
# warnings as errors, and runs the in-process tests and the tree a screen
# reader gets in a real X window there.
#
#     bash scripts/test-debian13.sh
#
# The chroot is made from Debian's archive by debootstrap, and its packages by
# scripts/setup.sh inside it; it is kept between runs in LINEPLOT_DEBIAN13
# (/var/cache/lineplot/debian13 by default). A stamp written last marks it
# whole, so that a make cut short is made again from the start. The tree goes
# in as a clone of the committed HEAD, so that the host's build folders stay as
# they are.
set -euo pipefail
source "$(dirname "$0")/common.sh"

root="${LINEPLOT_DEBIAN13:-/var/cache/lineplot/debian13}"
mirror=http://deb.debian.org/debian
stamp="$root/.lineplot-made"
# Everything the build and the tests run here need: the bench profile has the
# compiler, Qt, the X display and the Xlib of the benchmark programs, which
# the dev build builds too; poppler's tools read the saved and printed PDFs
# back; the accessibility bus, pyatspi and wmctrl serve the tree's test; the
# test of the arrows between the folders asks git for the tree's files.
packages=(poppler-utils at-spi2-core python3-pyatspi wmctrl git)

if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi

mounts=()
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        $sudo umount -l "${mounts[i]}" 2>/dev/null || true
    done
    mounts=()
}
trap unmount_all EXIT

mount_system() {
    $sudo mount -t proc proc "$root/proc"
    mounts+=("$root/proc")
    $sudo mount -t sysfs sysfs "$root/sys"
    mounts+=("$root/sys")
    local dir
    for dir in dev dev/pts dev/shm; do
        $sudo mkdir -p "$root/$dir"
        $sudo mount --bind "/$dir" "$root/$dir"
        mounts+=("$root/$dir")
    done
}

in_root() {
    $sudo env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
        LANG=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL" \
        CTEST_PARALLEL_LEVEL="$CTEST_PARALLEL_LEVEL" chroot "$root" "$@"
}

bash scripts/setup.sh run debootstrap git

if [ ! -e "$stamp" ]; then
    echo "Making the Debian 13 chroot in $root"
    $sudo rm -rf --one-file-system "$root"
    $sudo mkdir -p "$(dirname "$root")"
    $sudo debootstrap --variant=minbase trixie "$root" "$mirror"
fi

mount_system
# The names of Debian's archive, for apt-get inside.
$sudo cp /etc/resolv.conf "$root/etc/resolv.conf"
# The tree of the last run is brought to HEAD, and its build folder kept, so
# that a second run builds only what changed.
if [ ! -d "$root/src/.git" ]; then
    $sudo rm -rf "$root/src"
    $sudo git clone -q --no-hardlinks --no-checkout "$PWD" "$root/src"
fi
$sudo git -C "$root/src" fetch -q "$PWD" HEAD
$sudo git -C "$root/src" checkout -q -f --detach FETCH_HEAD
$sudo git -C "$root/src" clean -q -fdx -e /build/

# A later run keeps the chroot, and takes any package added since.
in_root bash /src/scripts/setup.sh bench "${packages[@]}"
$sudo touch "$stamp"

in_root bash -c 'cd /src && cmake --preset dev >/dev/null && cmake --build --preset dev &&
    ctest --preset dev -E "^(x11_|packaging_)" &&
    ctest --preset dev -R "^x11_accessibility_tree$"'
