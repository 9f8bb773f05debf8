#!/usr/bin/env bash
# Installs what is missing, builds Quintaro with its tests into BUILD_DIR (the browser page into
# BUILD_DIR/browser) and runs every test, on this machine's Debian. Exits non-zero when
# anything fails.
# Usage: run-suite.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
scripts/install-deps.sh
# The browser page, built into the build folder (./browser.sh), so that its tests run too.
QUINTARO_BROWSER_BUILD_DIR="$build/browser" ./browser.sh
site=$(cd "$build/browser/site" && pwd)
# The benchmarks are no part of the suite, also in a build folder that once had them on.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTARO_BUILD_BENCHMARKS=OFF \
    -DQUINTARO_BROWSER_SITE="$site"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
