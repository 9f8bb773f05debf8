#!/usr/bin/env bash
# The browser build's download size (raw and gzipped) and the time from page load to a usable
# window in headless Chromium; writes docs/performance-browser.md and puts it as the section "In the
# browser" into docs/performance.md. Needs ./browser.sh first.
#
#   bench/browser-benchmark.sh [RUNS]      (default 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
runs=${1:-5}
site=${QUINTARO_BROWSER_SITE:-$repo/build-browser/site}
if [ ! -f "$site/quintaro.wasm" ]; then
    echo "No browser build in $site: run ./browser.sh first." >&2
    exit 1
fi

sizes=$(cd "$site" && for file in *; do
    # shellcheck disable=SC2016 # the backquotes are Markdown's, not a command
    printf '| `%s` | %d | %d |\n' "$file" "$(stat -c %s "$file")" "$(gzip -9 -c "$file" | wc -c)"
done)
total_raw=$(cd "$site" && cat -- * | wc -c)
total_gz=$(cd "$site" && for file in *; do gzip -9 -c "$file"; done | wc -c)
build=$(dirname "$site")
lato=$(for face in Regular Bold; do
    printf '%s %d -> %d bytes; ' "$face" "$(stat -c %s /usr/share/fonts/truetype/lato/Lato-$face.ttf)" \
        "$(stat -c %s "$build/app/browser/Lato-$face.ttf")"
done)
times=$(node "$repo/tests/browser/measure_load.mjs" "$site" "$runs")
load=$(python3 - "$times" <<'PY'
import json, statistics, sys
rows = [json.loads(line) for line in sys.argv[1].splitlines() if line.strip()]
for key, name in (("scriptsMs", "the page's scripts ran (loading line shown)"),
                  ("runningMs", "Qt's loader reports the program running"),
                  ("usableMs", "the window shows and takes input")):
    values = [row[key] for row in rows]
    print(f"| {name} | {statistics.median(values):.0f} | {min(values)} | {max(values)} |")
PY
)

cat >"$repo/docs/performance-browser.md" <<EOF
# Performance in the browser

Written by \`bench/browser-benchmark.sh $runs\` from the folder that \`./browser.sh\` wrote.

- Date: $(date -u +%Y-%m-%dT%H:%M:%SZ)
- Machine: $(nproc) cores, load average when the runs started: $(cut -d' ' -f1-3 /proc/loadavg)
- Browser: $(chromium --version 2>/dev/null | head -n1), headless, WebGL drawn in software (SwiftShader)
- Qt $(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+-].*//') for WebAssembly, emscripten $(tr -d '"' </usr/share/emscripten/emscripten-version.txt)

## Download

Every file of the folder, in bytes, as stored and as gzip -9 would send it (a server that
compresses sends the second figure):

| file | bytes | gzipped |
|---|---:|---:|
$sizes
| **all** | **$total_raw** | **$total_gz** |

What keeps it small:

- Qt is built statically, so the linker keeps only the Qt code the program reaches; without
  threads, with Qt's optimise-for-size setting, and without the modules and plug-ins the
  program does not use (SQL, network, XML, printing, Concurrent, D-Bus, Test, GIF, JPEG, ICO).
- The program is compiled and linked with \`-Os\` (emscripten's wasm-opt shrinks the linked
  program) and for the web only (\`-s ENVIRONMENT=web\`).
- Lato is cut down to Basic Latin, Latin-1 and a few punctuation marks: ${lato%; }.
- The \`.wasm\` compresses to less than half: a server that sends it gzipped (or Brotli) saves
  more than half of the download. The browser compiles it while it downloads (\`WebAssembly.compileStreaming\`,
  which needs the type \`application/wasm\`; Python's \`http.server\` sends it).

## From page load to a usable window

$runs runs, each in a fresh Chromium (nothing cached), the page served by \`python3 -m http.server\`
on 127.0.0.1; milliseconds from the start of the navigation:

| until | median | fastest | slowest |
|---|---:|---:|---:|
$load
EOF
"$here/browser-report-section.sh" "$repo/docs"
echo "written to $repo/docs/performance-browser.md and its section of docs/performance.md"
