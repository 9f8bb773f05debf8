#!/usr/bin/env bash
# Installs what is missing, builds a minimal static Qt for 64-bit Windows (once; later runs
# take it from the cache), cross-builds Quintaro.exe and its installer, and says where they
# are. Debian 12, as root.
#
#   QUINTARO_CACHE        cache folder for Qt's source and the Windows Qt (~/.cache/quintaro)
#   QUINTARO_WINDOWS_QT   an existing Qt for x86_64-w64-mingw32 to use instead of building one
#   QUINTARO_WINDOWS_BUILD  the build folder (build-windows in the checkout)
#   QUINTARO_JOBS         parallel compile jobs (2)
set -euo pipefail
cd "$(dirname "$0")"
repo=$PWD
cache=${QUINTARO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quintaro}
export QUINTARO_CACHE=$cache
build=${QUINTARO_WINDOWS_BUILD:-$repo/build-windows}
jobs=${QUINTARO_JOBS:-2}

started=$(date +%s)
step_start=$started
step() {
    local now
    now=$(date +%s)
    echo "== $1 (after $((now - step_start)) s)"
    step_start=$now
}

scripts/install-deps.sh scripts/windows-packages.txt
step "packages in place"

qt_source=$(scripts/fetch-qt-source.sh)
step "Qt's source in $qt_source"

qt=${QUINTARO_WINDOWS_QT:-$cache/windows/qt-6.4.2-mingw-static}
if [ -z "${QUINTARO_WINDOWS_QT:-}" ]; then
    QUINTARO_JOBS=$jobs scripts/windows/build-qt.sh "$qt_source" "$qt"
fi
[ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "No Qt for Windows in $qt" >&2; exit 1; }
step "Qt for Windows in $qt"

# Qt's own toolchain file finds the Windows Qt wherever the cache is; it loads ours for the
# compilers.
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DBUILD_TESTING=OFF \
    -DQUINTARO_BUILD_BENCHMARKS=OFF \
    -DQUINTARO_QT_SOURCE_DIR="$qt_source" >/dev/null
cmake --build "$build" --parallel "$jobs" --target quintaro
step "Quintaro.exe built"
cmake --build "$build" --target installer
step "installer made"

exe=$build/installer/Quintaro.exe
installer=$(ls "$build"/Quintaro-*-Setup.exe)
echo
echo "Quintaro.exe (stripped): $exe ($(du -h "$exe" | cut -f1))"
echo "Installer:               $installer ($(du -h "$installer" | cut -f1))"
echo "Qt for Windows:          $qt ($(du -sh "$qt" | cut -f1))"
echo "Done in $(($(date +%s) - started)) s. The tests under Wine:"
echo "    cmake -S . -B build -DQUINTARO_WINDOWS_BUILD=$build && cmake --build build"
echo "    ctest --test-dir build -L windows --output-on-failure"
