#!/usr/bin/env bash
# The Windows build on Debian 12: installs MinGW-w64, wine and NSIS, builds Qt
# for MinGW from Debian's own source packages once (a cache under
# /var/cache/lineplot that later runs reuse), cross-builds the program, its
# modules and its in-process tests, runs those tests under wine, makes the
# installer build-windows/lineplot-setup.exe and tests it in a real window.
#
#     bash scripts/windows.sh
#
# Qt's own build takes up to LINEPLOT_QT_JOBS jobs (8 unless set); the
# program's build follows common.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
tree="$PWD"

# NSIS installers are 32-bit programs, which a wine without its i386 half
# starts and drops at once, installing nothing and still reporting success.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    DEBIAN_FRONTEND=noninteractive apt-get update -q
fi
# MinGW-w64 with the posix thread model; the host Qt's tools (moc, rcc, uic,
# qsb) build Qt for MinGW and the program; wine runs what it builds; NSIS packs
# the installer; the program ships Liberation Sans, which Windows lacks.
bash scripts/setup.sh screenshot g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    mingw-w64-tools wine wine64 wine32:i386 nsis qt6-base-dev-tools qt6-shadertools-dev \
    qt6-shader-baker fonts-liberation2 xz-utils poppler-utils

# LINEPLOT_CACHE moves the caches elsewhere, as for timing a first run.
cache="${LINEPLOT_CACHE:-/var/cache/lineplot}"
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//; s/-.*//')"
qt_prefix="$cache/mingw-qt-$qt_version"
qt_jobs="${LINEPLOT_QT_JOBS:-8}"

# Fetches the named source packages of Debian's archive into the cache,
# through a sources file of the script's own so that the machine's apt setup
# stays as it was.
fetch_sources() {
    local sources="$cache/mingw-qt-src"
    mkdir -p "$sources/lists/partial"
    local uri
    uri="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)"
    [ -n "$uri" ] || uri=http://deb.debian.org/debian
    cat >"$sources/deb-src.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    local apt=(apt-get -q -o "Dir::Etc::SourceList=$sources/deb-src.sources"
               -o Dir::Etc::SourceParts=/dev/null -o "Dir::State::Lists=$sources/lists")
    "${apt[@]}" update >/dev/null
    (cd "$sources" && "${apt[@]}" source --download-only "$@" >/dev/null)
}

# Configures, builds and installs one Qt module from its unpacked source into
# the MinGW Qt's prefix.
build_qt_module() {
    local name="$1"
    shift
    local build="$cache/mingw-qt-build/$name"
    [ ! -e "$build.installed" ] || return 0
    rm -rf "$build"
    cmake -S "$cache/mingw-qt-build/src/$name" -B "$build" -G Ninja "$@" >"$build.configure.log" 2>&1 ||
        { tail -n 40 "$build.configure.log"; return 1; }
    cmake --build "$build" --parallel "$qt_jobs" >"$build.build.log" 2>&1 ||
        { grep -B 5 -A 20 -m 3 'error' "$build.build.log" | head -n 80; return 1; }
    cmake --install "$build" >/dev/null
    touch "$build.installed"
}

build_mingw_qt() {
    echo "Building Qt $qt_version for MinGW into $qt_prefix"
    # A build that stopped goes on from the last module it installed.
    mkdir -p "$cache/mingw-qt-build/src"
    fetch_sources qt6-base qt6-shadertools qt6-multimedia
    local package module
    for package in qt6-base qt6-shadertools qt6-multimedia; do
        module="qt${package#qt6-}"
        [ ! -e "$cache/mingw-qt-build/src/$module.unpacked" ] || continue
        local tarball=("$cache/mingw-qt-src/${package}_$qt_version"*.orig.tar.xz)
        rm -rf "$cache/mingw-qt-build/src/$module"
        mkdir -p "$cache/mingw-qt-build/src/$module"
        tar -xf "${tarball[0]}" -C "$cache/mingw-qt-build/src/$module" --strip-components=1
        touch "$cache/mingw-qt-build/src/$module.unpacked"
    done

    local cross=(-DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
                 -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix"
                 -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
                 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON)
    # Debian's source lacks the tablet and IAccessible2 headers of
    # src/3rdparty; the third-party libraries are Qt's bundled ones, since
    # MinGW has none of them.
    build_qt_module qtbase "${cross[@]}" \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF -DINPUT_openssl=no
    build_qt_module qtshadertools "${cross[@]}"

    # Qt Multimedia names the Windows headers and libraries in the mixed case
    # of the Windows SDK, and a few of Qt's own headers so too, which the
    # lower-case files match only on a case-blind disk: the libraries are named
    # by their files, the headers get aliases of their own.
    local mingw=/usr/x86_64-w64-mingw32
    local aliases="$cache/mingw-qt-build/header-aliases"
    rm -rf "$aliases"
    mkdir -p "$aliases"
    local header folder
    grep -rhoE '#include *[<"][A-Za-z0-9_]*[A-Z][A-Za-z0-9_]*\.h[>"]' "$cache/mingw-qt-build/src/qtmultimedia/src" |
        sed 's/.*[<"]\(.*\)[>"]/\1/' | sort -u | while read -r header; do
        for folder in "$mingw/include" "$qt_prefix"/include/Qt*; do
            [ ! -e "$folder/$header" ] || continue 2
        done
        for folder in "$mingw/include" "$qt_prefix"/include/Qt*; do
            if [ -e "$folder/${header,,}" ]; then
                ln -sf "$folder/${header,,}" "$aliases/$header"
                continue 2
            fi
        done
    done
    local libraries=() library
    for library in Mf Mfuuid Mfplat Mfcore Propsys; do
        libraries+=("-DWMF_${library^^}_LIBRARY=$mingw/lib/lib${library,,}.a")
    done
    build_qt_module qtmultimedia "${cross[@]}" "${libraries[@]}" \
        -DCMAKE_CXX_FLAGS="-idirafter $aliases" -DFEATURE_ffmpeg=OFF -DFEATURE_spatialaudio=OFF

    rm -rf "$cache/mingw-qt-build"
    touch "$qt_prefix/.complete"
}

[ -e "$qt_prefix/.complete" ] || build_mingw_qt

# The prefix the build runs its tools and tests in; a prefix half made is
# made again.
wine_prefix="$cache/wine-build"
if [ ! -e "$wine_prefix/.complete" ]; then
    rm -rf "$wine_prefix"
    WINEPREFIX="$wine_prefix" WINEDEBUG=-all wineboot -i >/dev/null 2>&1
    WINEPREFIX="$wine_prefix" wineserver -w
    touch "$wine_prefix/.complete"
fi
# One wine server for the whole build and its tests, ended when this ends; one
# left running on the prefix, by a run cut short, serves as well.
export WINEPREFIX="$wine_prefix" WINEDEBUG=-all
wineserver -p >/dev/null 2>&1 </dev/null || true
wine wineboot >/dev/null 2>&1 </dev/null
trap 'WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true' EXIT

cmake --preset windows -DCMAKE_PREFIX_PATH="$qt_prefix" -DLINEPLOT_WINEPREFIX="$wine_prefix" >/dev/null
cmake --build --preset windows
ctest --preset windows

# The installed tree: the program, its modules, its font, and the libraries
# and plugins of Qt and of MinGW that they load, stripped.
stage="$tree/build-windows/stage"
rm -rf "$stage"
cmake --install build-windows --prefix "$stage" --strip >/dev/null
mkdir -p "$stage/plugins"
cp -r "$qt_prefix/plugins/platforms" "$qt_prefix/plugins/multimedia" "$stage/plugins/"
rm -f "$stage"/plugins/*/*.debug
cxx_runtime_folder="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
library_folders=("$qt_prefix/bin" "$cxx_runtime_folder" /usr/x86_64-w64-mingw32/lib)
# Copies into bin/ every library that the given files load and bin/ lacks,
# and theirs in turn; the system's own are in none of the folders.
copy_libraries() {
    local file name folder
    for file in "$@"; do
        x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | while read -r name; do
            [ -e "$stage/bin/$name" ] && continue
            for folder in "${library_folders[@]}"; do
                if [ -e "$folder/$name" ]; then
                    cp "$folder/$name" "$stage/bin/"
                    copy_libraries "$stage/bin/$name"
                    break
                fi
            done
        done
    done
}
copy_libraries "$stage/bin/lineplot.exe" "$stage"/lib/lineplot/*.dll "$stage"/plugins/*/*.dll
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/bin/*.dll "$stage"/plugins/*/*.dll

installer="$tree/build-windows/lineplot-setup.exe"
makensis -V2 -DSTAGE="$stage" -DOUTFILE="$installer" \
    -DINSTALLED_KIB="$(du -sk "$stage" | cut -f1)" build-windows/lineplot.nsi
echo "The installer: $installer, $(du -h "$installer" | cut -f1)"

python3 tests/windows/test_installer.py "$installer"
