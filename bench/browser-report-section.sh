#!/usr/bin/env bash
# Puts the browser figures (DOCS/performance-browser.md, from bench/browser-benchmark.sh) as the
# closing section "In the browser" into DOCS/performance.md, in place of the one there.
set -euo pipefail
docs=${1:?usage: browser-report-section.sh DOCS_FOLDER}
[ -f "$docs/performance-browser.md" ] || exit 0
report="$docs/performance.md"
kept=$(sed '/^## In the browser$/,$d' "$report")
{
    printf '%s\n\n' "$kept"
    sed -e '1!s/^## /### /' -e '1s/^# .*/## In the browser/' "$docs/performance-browser.md"
} >"$report.new"
mv "$report.new" "$report"
