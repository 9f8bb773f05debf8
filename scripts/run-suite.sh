#!/usr/bin/env bash
# Installs what is missing, builds Quintaro with its tests into BUILD_DIR and runs every test,
# on this machine's Debian. Exits non-zero when anything fails.
# Usage: run-suite.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
scripts/install-deps.sh
# The benchmarks are no part of the suite, also in a build folder that once had them on.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTARO_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
