#!/usr/bin/env bash
# Quintaro in the browser side by side with its yardstick, in headless Chromium: a plain page
# that only runs a script (the browser's own cost) and Quintaro, plus any other site folder
# given as NAME=FOLDER (for example the site of an earlier build, such as the Qt for
# WebAssembly one). Writes the figures to
# docs/performance-browser.md; docs/performance.md sums them up by hand.
#
#   bench/browser-benchmark.sh [RUNS] [NAME=SITE_FOLDER ...]     (RUNS default 5)
#
# Builds the browser folder first where it is missing (./browser.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
runs=5
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
    runs=$1
    shift
fi
for extra in "$@"; do
    name=${extra%%=*}
    if [[ ! $name =~ ^[a-z][a-z0-9-]*$ || $extra != *=* || ! -d ${extra#*=} ]]; then
        echo "usage: $0 [RUNS] [NAME=SITE_FOLDER ...] (NAME in lower case, the folder existing)" >&2
        exit 2
    fi
done
load=$(cut -d' ' -f1-3 /proc/loadavg)

build=${QUINTARO_BROWSER_BUILD_DIR:-$repo/build-browser}
if [ ! -f "$build/site/quintaro.wasm" ]; then
    QUINTARO_BROWSER_BUILD_DIR=$build "$repo/browser.sh"
fi
sites=("plain=$here/browser/plain" "quintaro=$build/site" "$@")

visits=$(mktemp)
trap 'rm -f "$visits"' EXIT
echo "Measuring ${#sites[@]} pages, $runs runs each (load average at the start: $load)" >&2
node "$here/browser/measure-load.mjs" "$runs" "${sites[@]}" | tee "$visits" >&2
tables=$(node "$here/browser/report.mjs" "$visits" "${sites[@]}")

extras=""
for extra in "$@"; do
    # shellcheck disable=SC2016 # the backquotes are Markdown's, not a command
    extras+=$(printf -- '- `%s`: a site folder named on the command line\n' "${extra%%=*}")$'\n'
done
commit=$(git -C "$repo" rev-parse --short HEAD)
{
    cat <<EOF
# Performance in the browser

Written by \`bench/browser-benchmark.sh $runs\` at commit $commit${*:+; other sites: ${*%%=*}}.

- Date: $(date -u +%Y-%m-%dT%H:%M:%SZ)
- Machine: $(nproc) cores, load average when the runs started: $load
- Browser: $(chromium --version 2>/dev/null | head -n1), headless, a window of 1000×700 at device pixel ratio 1
- emscripten $(tr -d '"' </usr/share/emscripten/emscripten-version.txt)
- Web server: the site's own (app/browser/serve-site.mjs, as \`./browser.sh --serve\`): each file in the
  precompressed copy the browser accepts (Brotli before gzip), revalidated on every visit

The pages:

- plain page: a page that only runs a script (bench/browser/plain): the browser's own cost
- Quintaro: the folder that \`./browser.sh\` writes
$extras
The moments: *first script* when the page's own script runs; *window takes input* the frame
after the page says "ready" (the program is attached to the window the page drew; a Qt for
WebAssembly site named on the command line: when its program has shown and drawn its window
and a control of it has the focus, and the page has shown it).

$tables
EOF
} >"$repo/docs/performance-browser.md"
echo "written to docs/performance-browser.md"
