#!/usr/bin/env bash
# The start-up benchmark several times in a row, as a desktop runs the programs: builds
# Quintaro and the stock shape in Release, runs bench/startup.sh TIMES times on a session bus
# and, after each, once with a screen reader on the accessibility bus, and writes every run's
# figures into docs/performance.md (the section between its start-up-runs markers, kept when
# run-benchmarks.sh rewrites the file), printing them as well. Meant for a quiet machine.
#
#   bench/startup-runs.sh [--build DIR] [--times N] [--runs N] [--no-screen-reader]
#
# --build is the build tree (build-bench in the checkout), --times the number of runs per bus
# (3), --runs the number of starts of each program in a run (21).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build_dir=$repo/build-bench
times=3
runs=21
screen_reader=1
while [ $# -gt 0 ]; do
    case $1 in
        --build) build_dir=$2; shift 2 ;;
        --times) times=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --no-screen-reader) screen_reader=0; shift ;;
        *) echo "usage: $0 [--build DIR] [--times N] [--runs N] [--no-screen-reader]" >&2; exit 2 ;;
    esac
done

generator=()
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake -S "$repo" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target quintaro stock_window --parallel "$(nproc)"
quintaro=$(find "$build_dir" -name quintaro -type f -perm -u+x -print -quit)
stock=$(find "$build_dir" -name stock_window -type f -perm -u+x -print -quit)

results=$build_dir/bench-results/startup-runs
rm -rf "$results"
mkdir -p "$results"
files=()
for ((time = 1; time <= times; ++time)); do
    echo "== run $time on a session bus"
    "$here/startup.sh" "$quintaro" "$stock" "$runs" "$results/session-$time.json"
    files+=("$results/session-$time.json")
    if [ "$screen_reader" = 1 ]; then
        echo "== run $time on a session bus with a screen reader"
        "$here/startup.sh" --screen-reader "$quintaro" "$stock" "$runs" \
            "$results/screen-reader-$time.json"
        files+=("$results/screen-reader-$time.json")
    fi
done
echo
/usr/bin/python3 "$here/write_startup_runs.py" "$repo/docs/performance.md" \
    "bench/startup-runs.sh --times $times --runs $runs" "${files[@]}"
