#!/usr/bin/env bash
# Quintaro in the browser side by side with its yardsticks, in headless Chromium: a plain page
# that only runs a script (the browser's own cost), the static page (the window's elements,
# styles and fonts from the built site's index.html with every script taken out: the browser's
# own floor for this window), any other site folder given as NAME=FOLDER (before=FOLDER: the
# site of an earlier build, the Qt one) and Quintaro. Writes the figures to
# docs/performance-browser.md; docs/performance.md sums them up by hand.
#
#   bench/browser-benchmark.sh [RUNS] [NAME=SITE_FOLDER ...]     (RUNS default 5)
#
# Builds the site first where it is missing (./browser.sh).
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
visits=$(mktemp)
static=$(mktemp -d)
typing=$(mktemp -d)
trap 'rm -rf "$visits" "$static" "$typing"' EXIT
node "$here/browser/static-page.mjs" "$build/site" "$static" "$typing"
"$repo/app/browser/compress-site.sh" "$static"
"$repo/app/browser/compress-site.sh" "$typing"
sites=("plain=$here/browser/plain" "static=$static" "typing=$typing" "$@" "quintaro=$build/site")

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
- Quintaro: the window made of the page's elements, its program built with emscripten $(tr -d '"' </usr/share/emscripten/emscripten-version.txt)
- Web server: the site's own (app/browser/serve-site.mjs, as \`./browser.sh --serve\`): each file in the
  precompressed copy the browser accepts (Brotli before gzip), revalidated on every visit

The pages:

- plain page: a page that only runs a script (bench/browser/plain): the browser's own cost of a page
- static page: Quintaro's \`index.html\` as built, with every script and the program's preload taken
  out (bench/browser/static-page.mjs), and its fonts, icons and manifest: the same window's elements,
  styles and fonts with no program behind it, the browser's own floor for this window (without the
  page's inline script the window stands in the top left corner instead of the middle)
- static page, taking input: the same static page with its window taking input from the start (not
  \`inert\`): a digit typed into its answer field shows with no program behind it, so its time until
  the window takes input is the browser's own floor for that moment, measured the same way
$extras- Quintaro: the folder that \`./browser.sh\` writes

$tables
EOF
} >"$repo/docs/performance-browser.md"
echo "written to docs/performance-browser.md"
