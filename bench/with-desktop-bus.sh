#!/usr/bin/env bash
# Runs a command on the buses a desktop gives its programs, all private to this run: a D-Bus
# session of its own (every desktop has a session bus), XDG_RUNTIME_DIR in a temporary folder.
# Run it inside the X server the programs use (the harness desktop), since the accessibility bus
# announces itself on that server's root window.
#
#   bench/with-desktop-bus.sh [--screen-reader | --no-bus] COMMAND [ARGS...]
#
# --screen-reader: the session also has what a desktop has where a screen reader runs (see
# desktop_bus.py): the accessibility bus, launched as the desktop's autostart entry launches it,
# with the screen reader switched on, its registry, and a listener for the events a screen
# reader asks for. --no-bus: no bus at all, as under a bare X server (the earlier yardstick);
# a program without Quintaro's guard then has libdbus autolaunch a bus through dbus-launch,
# which writes ~/.dbus/session-bus/<machine-id>-<display> into the home folder.
# The command sees BENCH_BUS (session, screen-reader or none), which the watchers record.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bus=session
case "${1:-}" in
    --screen-reader) bus=screen-reader; shift ;;
    --no-bus) bus=none; shift ;;
esac
unset DBUS_SESSION_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE AT_SPI_BUS_ADDRESS
export BENCH_BUS=$bus
if [ "$bus" = none ]; then
    exec "$@"
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
export GSETTINGS_BACKEND=memory # the launcher keeps the screen reader's switch in memory
dbus-run-session -- /usr/bin/python3 "$here/desktop_bus.py" "$bus" "$@"
