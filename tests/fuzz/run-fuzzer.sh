#!/usr/bin/env bash
# Builds the answer-reader fuzzer with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for SECONDS (default 60). Exits non-zero when the fuzzer finds
# anything: a text read differently by ParseAnswer and the reference reader, a crash, a
# sanitizer report, a hang. Exits 77 (skipped) when no clang that can build fuzzers is found.
#
# Usage: run-fuzzer.sh [SECONDS] [more libFuzzer options]
# Everything is built and written below $QUINTARO_FUZZ_DIR, or else the current folder; never
# into the source tree (run from the checkout's root, it uses build-fuzz/).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
case "$seconds" in ''|*[!0-9]*) echo "run-fuzzer.sh: SECONDS must be a whole number" >&2; exit 2 ;; esac

build=$(realpath -m "${QUINTARO_FUZZ_DIR:-$PWD}")
case "$build/" in
    "$root"/build*/*) ;;                       # a build folder inside the checkout
    "$root"/*) build=$root/build-fuzz ;;       # the sources themselves: keep out of them
esac
work=$build/fuzz-parse-answer
mkdir -p "$work"

compiler=${QUINTARO_FUZZ_CXX:-}
if [ -z "$compiler" ] && command -v clang++ >/dev/null; then
    compiler=clang++
fi
if [ -z "$compiler" ]; then
    echo "SKIPPED: no clang++ found (Debian: apt-get install clang libclang-rt-dev)"
    exit 77
fi

# shellcheck disable=SC2054 # the commas belong to one option, -fsanitize=a,b,c
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

# Can this clang build a fuzzer at all? Without the sanitizer runtimes it cannot; that is a
# missing tool, not a finding.
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
    >"$work/probe.cpp"
if ! "$compiler" "${flags[@]}" "$work/probe.cpp" -o "$work/probe" 2>"$work/probe.log"; then
    echo "SKIPPED: $compiler cannot build a libFuzzer target (Debian: apt-get install libclang-rt-dev)"
    sed 's/^/  /' "$work/probe.log"
    exit 77
fi

echo "Building with $("$compiler" --version | head -n 1)"
"$compiler" "${flags[@]}" -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror \
    -I"$root/engine/include" -I"$root/tests/support" \
    "$root/engine/src/ParseAnswer.cpp" "$here/ParseAnswerFuzzer.cpp" \
    -o "$work/parse-answer-fuzzer"

# The working corpus starts as a copy of the seeds and keeps what earlier runs found.
mkdir -p "$work/corpus"
cp "$here"/corpus/* "$work/corpus/"
rm -rf "$work/findings"
mkdir -p "$work/findings"

echo "Fuzzing ParseAnswer for $seconds s; working corpus $work/corpus"
status=0
"$work/parse-answer-fuzzer" \
    -max_total_time="$seconds" \
    -print_final_stats=1 \
    -use_value_profile=1 \
    -dict="$here/parse-answer.dict" \
    -artifact_prefix="$work/findings/" \
    -error_exitcode=1 -timeout_exitcode=1 \
    "$@" \
    "$work/corpus" || status=$?

findings=$(find "$work/findings" -type f | sort)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    echo "FAILED: the fuzzer stopped with status $status"
    for file in $findings; do
        echo "  finding: $file"
        od -An -c "$file" | head -n 5
    done
    exit 1
fi
echo "No finding."
