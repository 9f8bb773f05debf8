#!/usr/bin/env bash
# Builds Quintaro for the browser (Debian 12 or 13, as root where packages are missing) and
# writes a folder that any static web server can serve: build-browser/site. Installs what is
# missing (scripts/browser-packages.txt, the site's build tools in app/browser and the test
# drivers of tests/browser), then compiles the engine, the window's layer and the page's
# program with Debian's emscripten and writes the page from the layout table. No Qt.
#
#   ./browser.sh           build
#   ./browser.sh --serve   build, then serve the folder on http://127.0.0.1:8000/, each file
#                          precompressed as the browser accepts it (app/browser/serve-site.mjs)
#
# QUINTARO_BROWSER_BUILD_DIR names another build folder (the site is its sub-folder "site").
set -euo pipefail
cd "$(dirname "$0")"
serve=false
case "${1:-}" in
    --serve) serve=true ;;
    '') ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac

scripts/install-deps.sh scripts/browser-packages.txt
# The site's build tools and web server (app/browser) and the test drivers (tests/browser),
# installed anew when their lock file changed.
for tools in app/browser tests/browser; do
    if [ ! -d "$tools/node_modules" ] \
        || [ "$tools/package-lock.json" -nt "$tools/node_modules/.package-lock.json" ]; then
        npm ci --prefix "$tools" --no-audit --no-fund
    fi
done

# Debian's emscripten runs its JavaScript optimiser with Debian's acorn, from Node.js's
# module folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
build=${QUINTARO_BROWSER_BUILD_DIR:-build-browser}
# A build folder made with another toolchain (the Qt for WebAssembly build of old) starts
# afresh: CMake keeps the first toolchain it saw.
if [ -f "$build/CMakeCache.txt" ] \
    && ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
start=$SECONDS
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DQUINTARO_HARDENING=OFF
cmake --build "$build" --parallel "$(nproc)"
echo "Quintaro for the browser: $((SECONDS - start)) s"

site="$build/site"
echo "The servable folder: $site"
ls -l "$site"
if $serve; then
    echo "Serving (Ctrl+C ends it) on"
    exec node app/browser/serve-site.mjs "$site" --port 8000 --bind 127.0.0.1
fi
