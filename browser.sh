#!/usr/bin/env bash
# Builds Quintaro for the browser (Debian 12, as root) and writes a folder that any static web
# server can serve: build-browser/site. Installs what is missing (scripts/browser-packages.txt,
# the site's build tools in app/browser and the test drivers of tests/browser), builds Qt for
# WebAssembly once into a cache outside the checkout (scripts/build-qt-wasm.sh;
# QUINTARO_QT_WASM may name an existing one), then the program, and beside it the browser
# benchmark's stock shape: build-browser/stock-site.
#
#   ./browser.sh           build
#   ./browser.sh --serve   build, then serve the folder on http://127.0.0.1:8000/, each file
#                          precompressed as the browser accepts it (app/browser/serve-site.mjs)
set -euo pipefail
cd "$(dirname "$0")"
serve=false
case "${1:-}" in
    --serve) serve=true ;;
    '') ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
scripts/install-deps.sh scripts/browser-packages.txt
# The site's build tools and web server (app/browser) and the test drivers (tests/browser),
# installed anew when their lock file changed.
for tools in app/browser tests/browser; do
    if [ ! -d "$tools/node_modules" ] \
        || [ "$tools/package-lock.json" -nt "$tools/node_modules/.package-lock.json" ]; then
        npm ci --prefix "$tools" --no-audit --no-fund
    fi
done

start=$SECONDS
qt=$(scripts/build-qt-wasm.sh)
echo "Qt for WebAssembly: $qt ($((SECONDS - start)) s)"

cache=${QUINTARO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quintaro}
EMSDK=$(scripts/emsdk-layout.sh "$cache/wasm/emsdk")
export EMSDK
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
build=${QUINTARO_BROWSER_BUILD_DIR:-build-browser}
# A build folder made with another Qt starts afresh: CMake keeps the first toolchain it saw.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
start=$SECONDS
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DBUILD_TESTING=OFF -DQUINTARO_BUILD_BENCHMARKS=OFF -DQUINTARO_HARDENING=OFF
cmake --build "$build" --parallel "$(nproc)"
echo "Quintaro for the browser: $((SECONDS - start)) s"

site="$build/site"
echo "The servable folder: $site"
ls -l "$site"
echo "The browser benchmark's stock shape (bench/browser): $build/stock-site"
if $serve; then
    echo "Serving (Ctrl+C ends it) on"
    exec node app/browser/serve-site.mjs "$site" --port 8000 --bind 127.0.0.1
fi
