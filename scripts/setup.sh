#!/usr/bin/env bash
# Installs on Debian 12 or 13 what one use of the tree needs, and any further
# packages named after it; installs nothing when everything is already there.
#
#     bash scripts/setup.sh [PROFILE] [PACKAGE...]
#
#   run         building and running the program (scripts/run.sh)
#   package     that, and building the Debian package (scripts/package.sh)
#   screenshot  that, and a real X display to drive it in (scripts/screenshot.sh)
#   fuzz        clang and libFuzzer for the fuzzers alone (scripts/fuzz.sh)
#   bench       the X display and the measuring tools (scripts/bench.sh)
#   icons       rendering the icon (scripts/render-icons.sh)
#   test        everything the test command runs (scripts/test.sh); the default
set -euo pipefail
source "$(dirname "$0")/common.sh"

profile="${1:-test}"
(($# == 0)) || shift

build=(cmake ninja-build g++ pkg-config)
# Qt's Widgets and the platform plugin that opens the window; the window's
# font is Liberation Sans; Qt's own Russian texts make the file dialog Russian;
# the program reads fontconfig's configuration itself at start-up; the line is
# heard through Qt Multimedia, in a module of the program's own.
program=(qt6-base-dev qt6-qpa-plugins libgl-dev fonts-liberation2 qt6-translations-l10n libfontconfig-dev
         qt6-multimedia-dev)
# The same program built against Qt 5.15 (scripts/test-qt5.sh), as the Linux
# of Russian schools has it: Qt 5's Widgets with its platform plugins, X11
# Extras for the X connection, Multimedia with its PulseAudio plugin, and Qt's
# own Russian texts.
qt5=(qtbase5-dev libqt5x11extras5-dev qtmultimedia5-dev libqt5multimedia5-plugins qttranslations5-l10n)
# dpkg-shlibdeps finds the package's dependencies; CPack asks file which files
# are programs.
deb=(dpkg-dev file)
# The tests of the real window: an X server, a window manager, a mouse, a
# camera and a reader of the clipboard.
x11=(python3 xvfb openbox xdotool x11-utils imagemagick xclip)
# The window tests read the point's coordinates off the screen with an OCR.
ocr=(tesseract-ocr tesseract-ocr-eng)
# The tests of what a screen reader gets: a session bus with the accessibility
# bus on it, pyatspi to read its tree, Orca to read it aloud, and wmctrl to
# close the window as its close button does.
reader=(dbus at-spi2-core python3-pyatspi orca wmctrl)
# The probes of the benchmarks follow the X server's events through Xlib with
# DAMAGE and XTest; one floor of the comparison is plain xcb.
xlib=(libx11-dev libxdamage-dev libxtst-dev libxcb1-dev)
# libFuzzer comes with clang's run-time libraries.
clang=("clang-$clang_version" "libclang-rt-$clang_version-dev")
# The tests of printing: a scheduler of their own, and cups-pdf, whose queue
# turns the printed pages into PDF files.
printing=(cups printer-driver-cups-pdf)
# The tests of the line heard: a sound server of their own with a sink that
# plays nowhere, and parec to record it.
sound=(pulseaudio pulseaudio-utils strace)
# The format and code checks, the validators of the menu entry and the
# metadata, lintian for the package, which reads the manual page with man,
# hardening-check (in devscripts) for the package's program, and poppler's
# tools, which turn a saved PDF back into pixels and text.
checks=("clang-format-$clang_version" "clang-tidy-$clang_version" git
        desktop-file-utils appstream lintian man-db devscripts poppler-utils)

case "$profile" in
    run) packages=("${build[@]}" "${program[@]}") ;;
    package) packages=("${build[@]}" "${program[@]}" "${deb[@]}") ;;
    screenshot) packages=("${build[@]}" "${program[@]}" "${x11[@]}") ;;
    fuzz) packages=(cmake ninja-build "${clang[@]}") ;;
    # The benchmarks run under a session bus, as on a desktop; valgrind counts
    # the instructions of the start-up.
    bench) packages=("${build[@]}" "${program[@]}" "${x11[@]}" "${xlib[@]}" dbus valgrind) ;;
    icons) packages=(librsvg2-bin) ;;
    # The test command builds the benchmark programs too, so that their code
    # keeps building cleanly, but does not run them.
    test) packages=("${build[@]}" "${program[@]}" "${deb[@]}" "${x11[@]}" "${ocr[@]}" "${reader[@]}"
                    "${xlib[@]}" "${clang[@]}" "${checks[@]}" "${printing[@]}"
                    "${sound[@]}" "${qt5[@]}") ;;
    *) echo "setup.sh: no profile named '$profile' (run, package, screenshot, fuzz, bench, icons or test)" >&2; exit 2 ;;
esac
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    # Through env, because sudo's env_reset would drop a variable set before it.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
