#!/usr/bin/env bash
# Renders the scalable icon to the PNG sizes the window and the menus use. The
# PNGs are committed: the program reads them without Qt's SVG support, which
# would cost every start-up a library and a plugin.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends librsvg2-bin
fi
for size in 16 32 48 64 128; do
    rsvg-convert --width "$size" --height "$size" packaging/ru.lineplot.Lineplot.svg \
        --output "packaging/icons/ru.lineplot.Lineplot-$size.png"
done
