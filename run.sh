#!/usr/bin/env bash
# Installs what is missing, builds Quintaro (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=${QUINTARO_BUILD_DIR:-build-release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" --parallel "$(nproc)" --target quintaro

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
Quintaro is built, but there is no display to show its window on (neither DISPLAY nor
WAYLAND_DISPLAY is set). Start it from a desktop session, or on a virtual display:

    xvfb-run -a -s "-screen 0 1280x1024x24" $build/app/quintaro
MSG
    exit 1
fi
exec "$build/app/quintaro" "$@"
