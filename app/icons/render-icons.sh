#!/usr/bin/env bash
# Renders Quintaro's icon from quintaro.svg into the PNG files of every size the desktop uses
# (hicolor/<N>x<N>/apps/de.quintaro.Quintaro.png), their pixels for the window icon
# (window/quintaro-<N>.rgba) and the Windows icon ../windows/quintaro.ico.
# Run it after every change to quintaro.svg and commit what it writes.
# Needs rsvg-convert (Debian: librsvg2-bin) and Pillow (Debian: python3-pil).
set -euo pipefail
cd "$(dirname "$0")"

app_id=de.quintaro.Quintaro
read -ra sizes < <(grep -v '^#' sizes.txt)

for tool in rsvg-convert python3; do
    command -v "$tool" >/dev/null || { echo "render-icons.sh: $tool is missing" >&2; exit 1; }
done

pngs=()
for n in "${sizes[@]}"; do
    dir="hicolor/${n}x${n}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$n" --height "$n" --format png --output "$dir/$app_id.png" quintaro.svg
    pngs+=("$dir/$app_id.png")
done

# The window icon's pictures as the program reads them at start (app/Startup.cpp): each size's
# pixels undecoded, row after row, four bytes each in the order red, green, blue, alpha (not
# premultiplied), so that no start of the program inflates and unfilters PNG data.
mkdir -p window
for n in "${sizes[@]}"; do
    python3 -c 'import sys; from PIL import Image
open(sys.argv[2], "wb").write(Image.open(sys.argv[1]).convert("RGBA").tobytes())' \
        "hicolor/${n}x${n}/apps/$app_id.png" "window/quintaro-$n.rgba"
done

# The pictures of the Windows icon, in 256 colours and in true colour.
python3 make-ico.py ../windows/quintaro.ico "${pngs[@]}"
echo "render-icons.sh: wrote ${#pngs[@]} PNG files, their pixels in window/ and ../windows/quintaro.ico"
