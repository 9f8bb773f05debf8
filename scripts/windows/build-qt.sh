#!/usr/bin/env bash
# Builds the Qt that Quintaro.exe links: Qt's base (Core, Gui, Widgets, the Windows platform
# plugin and the Windows styles) as static libraries for x86_64-w64-mingw32, from the source of
# Debian's own Qt, and installs it into a cache folder outside the checkout. A later run finds
# the finished Qt there and builds nothing.
#
#   build-qt.sh <qt-source> <install-prefix>
#
# Static, so that the program is one file that needs no Qt or MinGW runtime DLLs beside it.
# Everything the program does not use is left out, which also keeps the build short.
set -euo pipefail
source_dir=$1
prefix=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
jobs=${QUINTARO_JOBS:-2}

options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_INSTALL_PREFIX="$prefix"
    # moc, rcc and uic come from Debian's Qt of the same version.
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake"
    -DBUILD_SHARED_LIBS=OFF
    -DFEATURE_static_runtime=ON
    -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Modules the program does not use.
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    # Debian's source has no tablet headers (src/3rdparty/wintab).
    -DFEATURE_tabletevent=OFF
    # The Direct2D platform plugin is not needed; without it, the DirectWrite 3 font database
    # is not built into QtGui while the Windows plugin would still refer to it.
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    # Windows draws text with its own font engines; the program loads PNG icons only.
    -DFEATURE_freetype=OFF
    -DFEATURE_fontconfig=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    -DFEATURE_sessionmanager=OFF
    # Classes the window does not use; leaving them out saves a tenth of the build. (Not the
    # main window with its tool bar, nor the input dialog: Qt 6.4's widgets/compat/
    # removed_api.cpp and its Windows Vista style include them unconditionally.)
    # FIXME(Qt unknown, check with each upgrade): switch mainwindow, toolbar and inputdialog
    # off too once Qt builds without them.
    -DFEATURE_process=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF
    -DFEATURE_filesystemwatcher=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_fscompleter=OFF
    -DFEATURE_listwidget=OFF
    -DFEATURE_treewidget=OFF
    -DFEATURE_tablewidget=OFF
    -DFEATURE_gestures=OFF
    # The third-party libraries Qt carries, rather than any of the build machine.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
)

# One build at a time: a second run waits for the first and then finds its Qt.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9

# The options are part of the stamp: a Qt built with other options is built again. Which
# checkout's toolchain file was named does not matter for a finished Qt (every clone carries the
# same one), so another clone of the project finds it too.
stamp_text=$(printf '%s\n' "$source_dir" "${options[@]}")
without_checkout() { grep -v '^-DCMAKE_TOOLCHAIN_FILE=' || true; }
if [ -f "$prefix/.quintaro-stamp" ] &&
    [ "$(without_checkout <"$prefix/.quintaro-stamp")" = "$(without_checkout <<<"$stamp_text")" ]; then
    echo "Qt for Windows: found in $prefix"
    exit 0
fi

# An interrupted build goes on where it stopped, unless its options were others.
build_dir=$prefix.build
if [ ! -f "$build_dir/.quintaro-stamp" ] || [ "$(cat "$build_dir/.quintaro-stamp")" != "$stamp_text" ]; then
    rm -rf "$build_dir"
fi
mkdir -p "$build_dir"
step_start=$(date +%s)
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$source_dir" -B "$build_dir" "${options[@]}"
    printf '%s\n' "$stamp_text" >"$build_dir/.quintaro-stamp"
fi
echo "Qt for Windows: configured in $(($(date +%s) - step_start)) s"
cmake --build "$build_dir" --parallel "$jobs"
echo "Qt for Windows: built in $(($(date +%s) - step_start)) s"
rm -rf "$prefix"
cmake --install "$build_dir" >/dev/null
printf '%s\n' "$stamp_text" >"$prefix/.quintaro-stamp"
# The build tree is only needed until the install is done: it is most of the cache's size.
rm -rf "$build_dir"
echo "Qt for Windows: installed in $prefix after $(($(date +%s) - step_start)) s"
