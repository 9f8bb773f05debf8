#!/usr/bin/env bash
# Builds Qt (base: Core, Gui, Widgets) for WebAssembly from Debian's Qt source with Debian's
# emscripten, into a cache folder outside the checkout, and prints the folder Qt was installed
# to. A second run finds it there and builds nothing.
#
#   QUINTARO_QT_WASM   an existing Qt for WebAssembly to use instead (its install folder)
#   QUINTARO_CACHE     the cache folder (default: ~/.cache/quintaro)
#   QUINTARO_JOBS      parallel compile jobs (default: the number of processors)
#
# The Qt source (scripts/fetch-qt-source.sh) is shared with other builds and only read here;
# Qt is configured and built out of source. Progress goes to stderr and to build.log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -n "${QUINTARO_QT_WASM:-}" ]; then
    if [ ! -x "$QUINTARO_QT_WASM/bin/qt-cmake" ]; then
        echo "QUINTARO_QT_WASM=$QUINTARO_QT_WASM holds no Qt (bin/qt-cmake is missing)." >&2
        exit 1
    fi
    echo "$QUINTARO_QT_WASM"
    exit 0
fi

cache=${QUINTARO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quintaro}
# The emscripten version is part of the name: a Qt built by another one does not link.
emscripten_version=$(tr -d '"' </usr/share/emscripten/emscripten-version.txt)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+-].*//')

# Static, without threads, and only what a Widgets program of a few tabs, labels, buttons and
# entry fields reaches: no SQL, network, XML, printing, style sheets, item views, dialogs,
# graphics view, rich-text writers or image formats other than PNG, compiled for size.
# Host tools (moc, rcc, uic) come from Debian's Qt.
# FIXME(Qt unknown, try again with a newer emscripten or Qt): link-time optimisation
# (CMAKE_INTERPROCEDURAL_OPTIMIZATION) is left out: with Debian's emscripten 3.1.6 (ThinLTO), a
# program linked with it called a missing function as soon as Qt set up its screen
# ("RuntimeError: null function").
options=(
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_thread=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_ico=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_movie=OFF -DFEATURE_picture=OFF -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_mimetype=OFF
    -DFEATURE_style_stylesheet=OFF -DFEATURE_style_windows=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF
    -DFEATURE_filesystemmodel=OFF -DFEATURE_filesystemwatcher=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_datetimeedit=OFF -DFEATURE_calendarwidget=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_statusbar=OFF -DFEATURE_statustip=OFF -DFEATURE_whatsthis=OFF
    -DFEATURE_splitter=OFF -DFEATURE_toolbox=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_combobox=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF
    -DFEATURE_tableview=OFF -DFEATURE_treeview=OFF -DFEATURE_columnview=OFF
    -DFEATURE_listwidget=OFF -DFEATURE_tablewidget=OFF -DFEATURE_treewidget=OFF
    -DFEATURE_completer=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF
)
# The options and the source's trimming are part of the name too: a Qt built with others is not
# the one asked for. (The trimming's comments are not: a reworded comment builds the same Qt.)
flavour=$(printf '%s\n' "${options[@]}" "$(grep -v '^ *#' "$here/qt-wasm-source.sh")" \
          | sha256sum | cut -c1-8)
wasm="$cache/wasm"
prefix="$wasm/qt-$qt_version-emscripten-$emscripten_version-$flavour"
build="$wasm/build-qtbase-$qt_version-emscripten-$emscripten_version-$flavour"
mkdir -p "$wasm"
exec 8>"$wasm/.build.lock"
flock 8

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Qt's own source, less what it would put into every download without use for our window.
source_dir=$("$here/qt-wasm-source.sh" "$("$here/fetch-qt-source.sh")" "$wasm/source-$qt_version-$flavour")
emsdk=$("$here/emsdk-layout.sh" "$wasm/emsdk")
export EMSDK="$emsdk"
# Debian's emscripten runs its JavaScript tools with the node in PATH, which may not look in
# Debian's module folder (acorn and friends live there).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emcc is a Python program started through "python3" in PATH; Debian's own Python
# is the one it is packaged for (and a version manager's shim in PATH costs time per call).
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
jobs=${QUINTARO_JOBS:-$(nproc)}
log="$build/build.log"
# An interrupted build goes on where it stopped.
rm -rf "$prefix"
mkdir -p "$build"

step() {
    local name=$1
    shift
    local start=$SECONDS
    echo "== $name" | tee -a "$log" >&2
    "$@" >>"$log" 2>&1 || {
        echo "$name failed after $((SECONDS - start)) s; the last lines of $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    }
    echo "== $name took $((SECONDS - start)) s" | tee -a "$log" >&2
}

step "configure Qt for WebAssembly" \
    cmake -S "$source_dir" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${options[@]}"
step "build Qt for WebAssembly ($jobs jobs)" cmake --build "$build" --parallel "$jobs"
step "install Qt for WebAssembly" cmake --install "$build"
touch "$prefix/.complete"
echo "$prefix"
