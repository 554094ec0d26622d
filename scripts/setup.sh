#!/usr/bin/env bash
# Installs what building, running and testing the program need on Debian 12,
# as root, and any further packages named as arguments; installs nothing when
# everything is already there.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-liberation2
    # The fuzzers: libFuzzer comes with clang's run-time libraries.
    clang-14 libclang-rt-14-dev
    # Tests of the real window: an X server, a window manager, a mouse and a camera.
    xvfb openbox xdotool x11-utils imagemagick
    # The Debian package and its tests: validators of the menu entry and the metadata, and dpkg-shlibdeps.
    desktop-file-utils appstream dpkg-dev file
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
