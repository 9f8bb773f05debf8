#!/usr/bin/env bash
# Runs a test script of this folder (atspi_session.py unless another is named) the way a
# screen reader meets the program: on a private Xvfb, in a private D-Bus session whose
# accessibility bus (org.a11y.Bus, from at-spi2-core) is started on demand by D-Bus
# activation. Usage: run-atspi-test.sh [SCRIPT.py] PROGRAM [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# The accessibility bus puts its socket here; never a real user's runtime folder.
export XDG_RUNTIME_DIR=$runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
script=atspi_session.py
case "${1:-}" in *.py) script=$1; shift ;; esac
"$here/../x11/with-xvfb.sh" -dpi 120 \
    dbus-run-session -- /usr/bin/python3 "$here/$script" "$@"
