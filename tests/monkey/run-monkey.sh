#!/usr/bin/env bash
# Builds the window with AddressSanitizer and UndefinedBehaviorSanitizer (engine, window and
# test alike) and lets the monkey loose on it: N random user actions, 20000 unless given, from
# SEED, taken from the clock unless given. Fails on a broken invariant, on any sanitizer report
# and on any leak that lsan.supp does not name as Qt's own.
#
#   tests/monkey/run-monkey.sh [--source DIR] [--build DIR] [N [SEED]]
#
# --source is the source tree to configure (this checkout by default), --build the build tree of
# the sanitizer build (build-monkey-asan in the source tree by default). The log of the run is
# monkey.log in the build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=
while [ $# -gt 0 ]; do
    case $1 in
        --source) source_dir=$2; shift 2 ;;
        --build) build_dir=$2; shift 2 ;;
        *) break ;;
    esac
done
actions=${1:-20000}
seed=${2:-}
build_dir=${build_dir:-$source_dir/build-monkey-asan}

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
generator=()
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
# Debug with -O1: fast enough for a long run, and no _FORTIFY_SOURCE, whose checked copies of
# the string functions would slip past AddressSanitizer's own.
mkdir -p "$build_dir"
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DCMAKE_CXX_FLAGS="$sanitizers" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DBUILD_TESTING=ON -DQUINTARO_MONKEY_INNER_BUILD=ON >"$build_dir/configure.log" 2>&1 ||
    { cat "$build_dir/configure.log"; exit 1; }
cmake --build "$build_dir" --target MonkeyTest --parallel "$(nproc)"
program=$(find "$build_dir" -name MonkeyTest -type f -perm -u+x -print -quit)
[ -n "$program" ] || { echo "run-monkey.sh: no MonkeyTest in $build_dir" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QUINTARO_MONKEY_ACTIONS=$actions
# All actions run in one test function; on a busy machine that outlasts QtTest's own limit of
# five minutes a function, so the limit is the one CTest sets for the whole test instead.
export QTEST_FUNCTION_TIMEOUT=1700000
if [ -n "$seed" ]; then export QUINTARO_MONKEY_SEED=$seed; else unset QUINTARO_MONKEY_SEED; fi

log="$build_dir/monkey.log"
start=$(date +%s)
set +e
"$program" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
echo "run-monkey.sh: $actions actions in $(( $(date +%s) - start )) s, exit status $status"
if grep -q -e "runtime error" -e "ERROR: AddressSanitizer" -e "ERROR: LeakSanitizer" \
        -e "SUMMARY: UndefinedBehaviorSanitizer" "$log"; then
    echo "run-monkey.sh: a sanitizer reported a fault (see $log)" >&2
    exit 1
fi
exit "$status"
