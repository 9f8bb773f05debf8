#!/usr/bin/env bash
# Writes a gzip (-9) and a Brotli (best) copy beside each file of a site folder that
# compresses: the page, its scripts, the program, the manifest and the SVG icon (PNG files are
# compressed already). The web server (serve-site.mjs) sends the copy that the browser accepts.
#
#   compress-site.sh SITE
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SITE" >&2; exit 2; }

find "$1" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.webmanifest' \
        -o -name '*.svg' \) -print0 |
    while IFS= read -r -d '' file; do
        gzip -9 --no-name --keep --force -- "$file"
        brotli --best --keep --force -- "$file"
    done
