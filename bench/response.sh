#!/usr/bin/env bash
# The response to key presses and clicks as the screen shows it: response_watch.py drives the
# windows of the given programs side by side under a private Xvfb at 120 pixels per inch, where
# Quintaro's window is 847 x 456, taking the same actions on each in turn, on a private session
# bus as a desktop runs them (with-desktop-bus.sh).
#
#   bench/response.sh [--screen-reader] [--rounds N] [--json FILE] NAME=PROGRAM ...
#
# --screen-reader adds the accessibility bus with a screen reader listening.
#
# e.g. bench/response.sh Quintaro=build/app/quintaro "Stock=build/bench/stock_window --respond"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bus=()
if [ "${1:-}" = --screen-reader ]; then bus=("$1"); shift; fi
# Room for four windows of 847 x 456 in two rows and two columns.
exec "$here/../tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 \
    --screen 1760x1000 "$here/with-desktop-bus.sh" "${bus[@]}" \
    /usr/bin/python3 "$here/response_watch.py" "$@"
