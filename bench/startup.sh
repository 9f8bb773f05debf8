#!/usr/bin/env bash
# Start-up of Quintaro against the stock shape (stock_window: the same controls from the same
# layout table, stock Qt widgets, the same fonts, no logic), under a private Xvfb at 120 pixels
# per inch, where both windows are 847 x 456. They start in turn, RUNS times each after one
# warm-up start; startup_watch.py times each start from the X server's events and reads its
# peak memory.
#
#   bench/startup.sh QUINTARO STOCK_WINDOW [RUNS [JSON]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
quintaro=$(realpath "$1")
stock=$(realpath "$2")
runs=${3:-15}
json=${4:-}
args=(--runs "$runs")
if [ -n "$json" ]; then args+=(--json "$json"); fi
exec "$here/../tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 \
    /usr/bin/python3 "$here/startup_watch.py" "${args[@]}" "Quintaro=$quintaro" "Stock=$stock"
