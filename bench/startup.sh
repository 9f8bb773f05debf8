#!/usr/bin/env bash
# Start-up of Quintaro against the stock shape (stock_window: the same controls from the same
# layout table, stock Qt widgets, the same fonts, no logic), under a private Xvfb at 120 pixels
# per inch, where both windows are 847 x 456, and on a private session bus, as a desktop runs
# them (the tests' desktop, quintaro_harness.desktop). They start in turn, RUNS times each
# after one warm-up start; startup_watch.py times each start from the X server's events and
# reads its peak memory.
#
#   bench/startup.sh [--screen-reader] [--dpi N] [--times N] QUINTARO STOCK_WINDOW [RUNS [JSON]]
#
# --screen-reader adds the accessibility bus with the screen reader switched on and a stand-in
# for the screen reader taking its events; --dpi sets the X server's resolution (120); --times
# runs the whole comparison N times in a row (1) and closes with every run's ratios. RUNS is 15;
# JSON gets one line of figures a run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=(--session-bus)
export BENCH_BUS=session # what the watcher records
dpi=120
times=1
while [ $# -gt 0 ]; do
    case $1 in
        --screen-reader) desktop=(--screen-reader); BENCH_BUS=screen-reader; shift ;;
        --dpi) dpi=$2; shift 2 ;;
        --times) times=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    echo "usage: $0 [--screen-reader] [--dpi N] [--times N] QUINTARO STOCK_WINDOW [RUNS [JSON]]" >&2
    exit 2
fi
quintaro=$(realpath "$1")
stock=$(realpath "$2")
runs=${3:-15}
json=${4:-}
args=(--runs "$runs" --times "$times")
if [ -n "$json" ]; then args+=(--json "$json"); fi
exec "$here/../tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi "$dpi" \
    "${desktop[@]}" \
    /usr/bin/python3 "$here/startup_watch.py" "${args[@]}" "Quintaro=$quintaro" "Stock=$stock"
