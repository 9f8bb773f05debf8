#!/usr/bin/env bash
# Start-up of Quintaro against a bare Qt 6 window of the same size (bare_window), under a
# private Xvfb at 120 pixels per inch, where Quintaro's window is 847 x 456 like the bare one.
# A third program, the bare window with one line of text (bare_window --text), tells the cost
# of bringing up the fonts at all from what Quintaro adds. They start in turn, RUNS times each
# after one warm-up start; startup_watch.py times each start from the X server's events and
# reads its peak memory.
#
#   bench/startup.sh QUINTARO BARE_WINDOW [RUNS [JSON]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
quintaro=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-15}
json=${4:-}
args=(--runs "$runs")
if [ -n "$json" ]; then args+=(--json "$json"); fi
exec "$here/../tests/x11/with-xvfb.sh" -dpi 120 \
    /usr/bin/python3 "$here/startup_watch.py" "${args[@]}" "Quintaro=$quintaro" "Bare=$bare" \
    "Bare with text=$bare --text"
