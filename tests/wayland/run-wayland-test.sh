#!/usr/bin/env bash
# Runs wayland_test.py in a private D-Bus session whose accessibility bus is started on
# demand. Usage: run-wayland-test.sh headless|x11 SCALE PROGRAM [PICTURES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
dbus-run-session -- /usr/bin/python3 "$here/wayland_test.py" "$@"
