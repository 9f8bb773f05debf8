#!/usr/bin/env bash
# The response to key presses and clicks as the screen shows it: response_watch.py drives the
# windows of the given programs side by side under a private Xvfb at 120 pixels per inch, where
# Quintaro's window is 847 x 456, taking the same actions on each in turn.
#
#   bench/response.sh [--rounds N] [--json FILE] NAME=PROGRAM ...
#
# e.g. bench/response.sh Quintaro=build/app/quintaro Stock=build/bench/response_stock_window
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Room for four windows of 847 x 456 in two rows and two columns.
exec "$here/../tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 \
    --screen 1760x1000 /usr/bin/python3 "$here/response_watch.py" "$@"
