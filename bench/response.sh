#!/usr/bin/env bash
# The response to key presses and clicks as the screen shows it: response_watch.py drives the
# windows of the given programs side by side under a private Xvfb at 120 pixels per inch, where
# Quintaro's window is 847 x 456, taking the same actions on each in turn, on a private session
# bus as a desktop runs them (the tests' desktop, quintaro_harness.desktop).
#
#   bench/response.sh [--screen-reader] [--rounds N] [--json FILE] NAME=PROGRAM ...
#
# --screen-reader adds the accessibility bus with the screen reader switched on and a stand-in
# for the screen reader taking its events.
#
# e.g. bench/response.sh Quintaro=build/app/quintaro "Stock=build/bench/stock_window --respond"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=(--session-bus)
export BENCH_BUS=session # what the watcher records
if [ "${1:-}" = --screen-reader ]; then desktop=(--screen-reader); BENCH_BUS=screen-reader; shift; fi
# Room for four windows of 847 x 456 in two rows and two columns.
exec "$here/../tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 \
    --screen 1760x1000 "${desktop[@]}" \
    /usr/bin/python3 "$here/response_watch.py" "$@"
