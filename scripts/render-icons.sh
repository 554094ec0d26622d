#!/usr/bin/env bash
# Renders the scalable icon to the PNG sizes the window and the menus use. The
# PNGs are committed: the program reads them without Qt's SVG support, which
# would cost every start-up a library and a plugin.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash scripts/setup.sh icons
for size in 16 32 48 64 128; do
    rsvg-convert --width "$size" --height "$size" packaging/ru.lineplot.lineplot.svg \
        --output "packaging/icons/ru.lineplot.lineplot-$size.png"
done
