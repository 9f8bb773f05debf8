#!/usr/bin/env bash
# Start-up of Quintaro against the stock shape (stock_window: the same controls from the same
# layout table, stock Qt widgets, the same fonts, no logic), under a private Xvfb at 120 pixels
# per inch, where both windows are 847 x 456, and on a private session bus, as a desktop runs
# them (with-desktop-bus.sh). They start in turn, RUNS times each after one warm-up start;
# startup_watch.py times each start from the X server's events and reads its peak memory.
#
#   bench/startup.sh [--screen-reader | --no-bus] [--dpi N] QUINTARO STOCK_WINDOW [RUNS [JSON]]
#
# --screen-reader adds the accessibility bus with a screen reader listening; --no-bus runs
# both without any bus; --dpi sets the X server's resolution (120).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bus=()
dpi=120
while [ $# -gt 0 ]; do
    case $1 in
        --screen-reader | --no-bus) bus=("$1"); shift ;;
        --dpi) dpi=$2; shift 2 ;;
        *) break ;;
    esac
done
quintaro=$(realpath "$1")
stock=$(realpath "$2")
runs=${3:-15}
json=${4:-}
args=(--runs "$runs")
if [ -n "$json" ]; then args+=(--json "$json"); fi
exec "$here/../tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi "$dpi" \
    "$here/with-desktop-bus.sh" "${bus[@]}" \
    /usr/bin/python3 "$here/startup_watch.py" "${args[@]}" "Quintaro=$quintaro" "Stock=$stock"
