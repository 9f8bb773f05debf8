#!/usr/bin/env bash
# Takes the README's pictures of the seven pages: docs/screenshots/<n>-<page>.png, the window
# at 120 pixels per inch on a private Xvfb, driven with the keyboard.
# Usage: docs/screenshots/make-screenshots.sh [PROGRAM]
#   PROGRAM defaults to build-release/app/quintaro (the build of ./run.sh), built if missing.
# Needs xvfb, xdotool, python3-xlib, python3-pil, python3-gi, gir1.2-atspi-2.0, dbus-daemon and
# at-spi2-core (the answer on the first page is computed from the task as a screen reader reads
# it; without them it is left out).
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build-release/app/quintaro}
if [ ! -x "$program" ]; then
    build="build-release"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build "$build" --parallel "$(nproc)" --target quintaro
    program=$build/app/quintaro
fi
bus=()
if command -v dbus-daemon >/dev/null; then bus=(--session-bus); fi
tests/harness/run /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 "${bus[@]}" \
    /usr/bin/python3 docs/screenshots/screenshots.py "$program" docs/screenshots
