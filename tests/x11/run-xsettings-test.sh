#!/usr/bin/env bash
# Runs xsettings_test.py on a private Xvfb at 120 dpi, in a private D-Bus session whose
# accessibility bus is started on demand. Usage: run-xsettings-test.sh PROGRAM [PICTURES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
"$here/with-xvfb.sh" -dpi 120 dbus-run-session -- /usr/bin/python3 "$here/xsettings_test.py" "$@"
