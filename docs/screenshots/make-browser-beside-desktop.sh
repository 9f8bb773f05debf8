#!/usr/bin/env bash
# docs/screenshots/browser-beside-desktop.png: the browser window (headless Chromium, device
# pixel ratio 1, the page's 96 layout) beside the desktop window at 96 pixels per inch (a
# private Xvfb), each at its start, one pixel a pixel.
# Usage: docs/screenshots/make-browser-beside-desktop.sh PROGRAM SITE_FOLDER
#   PROGRAM: the desktop program (app/quintaro of a build folder); SITE_FOLDER: build-browser/site
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM SITE_FOLDER" >&2; exit 2; }
cd "$(dirname "$0")/../.."
program=$(realpath "$1")
site=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
node docs/screenshots/browser_window.mjs "$site" "$work/browser.png"
tests/harness/run /usr/bin/python3 -m quintaro_harness.desktop --dpi 96 \
    /usr/bin/python3 docs/screenshots/desktop_window.py "$program" "$work/desktop.png"
/usr/bin/python3 - "$work/browser.png" "$work/desktop.png" docs/screenshots/browser-beside-desktop.png <<'PY'
import sys
from PIL import Image, ImageDraw
browser, desktop = (Image.open(path).convert("RGB") for path in sys.argv[1:3])
gap, caption = 16, 20
width = browser.width + gap + desktop.width
height = caption + max(browser.height, desktop.height)
sheet = Image.new("RGB", (width, height), "white")
draw = ImageDraw.Draw(sheet)
draw.text((0, 4), f"browser (Chromium, 96 layout) {browser.width} x {browser.height}", fill="black")
draw.text((browser.width + gap, 4), f"desktop (X11, 96 dpi) {desktop.width} x {desktop.height}", fill="black")
sheet.paste(browser, (0, caption))
sheet.paste(desktop, (browser.width + gap, caption))
sheet.save(sys.argv[3], optimize=True)
print(sys.argv[3], browser.size, desktop.size)
PY
