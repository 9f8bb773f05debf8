#!/usr/bin/env bash
# Builds Quintaro in Release in a build tree of its own, runs the benchmarks (engine
# operations, the window's response to events on the screen and in process, the start-up
# against a stock Qt window of the same shape) and writes the figures to docs/performance.md.
#
#   bench/run-benchmarks.sh [--source DIR] [--build DIR] [--runs N] [--rounds N]
#
# --source is the source tree (this checkout by default), --build the build tree (build-bench
# in the checkout by default), --runs the number of starts of each program (15), --rounds the
# number of rounds of actions on the screen (30).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
source_dir=$repo
build_dir=
runs=15
rounds=30
while [ $# -gt 0 ]; do
    case $1 in
        --source) source_dir=$2; shift 2 ;;
        --build) build_dir=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        *) echo "usage: $0 [--source DIR] [--build DIR] [--runs N] [--rounds N]" >&2; exit 2 ;;
    esac
done
build_dir=${build_dir:-$repo/build-bench}

generator=()
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_TESTING=OFF -DQUINTARO_BUILD_BENCHMARKS=ON
cmake --build "$build_dir" --target quintaro engine_bench window_bench stock_window startup_steps \
      --parallel "$(nproc)"
program() { find "$build_dir" -name "$1" -type f -perm -u+x -print -quit; }
quintaro=$(program quintaro)
engine=$(program engine_bench)
window=$(program window_bench)
stock=$(program stock_window)
steps=$(program startup_steps)

rel() { realpath --relative-to="$repo" "$1"; }
results=$build_dir/bench-results
mkdir -p "$results"
rm -f "$results/steps.jsonl" "$results/stock-steps.jsonl"
screen="$repo/tests/ui/screens/dpi120.json"
desktop="tests/harness/run python3 -m quintaro_harness.desktop --dpi 120 --session-bus"
commands=(
    "$(rel "$engine") --benchmark_repetitions=5 --benchmark_report_aggregates_only=true"
    "bench/response.sh --rounds $rounds Quintaro=$(rel "$quintaro") \"Stock=$(rel "$stock") --respond\""
    "QT_QPA_PLATFORM=offscreen:configfile=$(rel "$screen") $(rel "$window")"
    "bench/startup.sh $(rel "$quintaro") $(rel "$stock") $runs"
    "bench/startup.sh --screen-reader $(rel "$quintaro") $(rel "$stock") $runs"
    "$desktop $(rel "$steps")           # $runs times"
    "$desktop $(rel "$steps") --stock   # $runs times"
)

echo "== engine operations"
"$engine" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
          --benchmark_out="$results/engine.json" --benchmark_out_format=json
echo "== response on the screen"
"$here/response.sh" --rounds "$rounds" --json "$results/response.json" \
    "Quintaro=$quintaro" "Stock=$stock --respond"
echo "== response of the window, in process"
QT_QPA_PLATFORM="offscreen:configfile=$screen" \
    "$window" --benchmark_out="$results/window.json" --benchmark_out_format=json
echo "== start-up"
"$here/startup.sh" "$quintaro" "$stock" "$runs" "$results/startup.json"
echo "== start-up with a screen reader"
"$here/startup.sh" --screen-reader "$quintaro" "$stock" "$runs" \
    "$results/startup-screen-reader.json"
echo "== start-up step by step"
# Quintaro's steps and the stock shape's in turn, after one warm-up start of each, on a session
# bus as in startup.sh; a start that fails leaves no line.
# shellcheck disable=SC2016 # the script's own $1, $2 and $3, expanded by the inner bash
"$repo/tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 --session-bus bash -c '
    "$1" >/dev/null || true; "$1" --stock >/dev/null || true
    for ((run = 0; run < $2; ++run)); do
        "$1" >>"$3/steps.jsonl" || true; "$1" --stock >>"$3/stock-steps.jsonl" || true
    done' steps "$steps" "$runs" "$results"

mkdir -p "$repo/docs"
/usr/bin/python3 "$here/write_report.py" "$results" "$here/startup-notes.md" \
    "bench/run-benchmarks.sh --runs $runs --rounds $rounds" "# which runs, from the top of the checkout:" \
    "${commands[@]/#/  }" \
    >"$repo/docs/performance.md"
# The browser build is measured on its own (bench/browser-benchmark.sh); its figures close the report.
"$here/browser-report-section.sh" "$repo/docs"
echo "== written to $repo/docs/performance.md"
