#!/usr/bin/env bash
# Renders Quintaro's icon from quintaro.svg into the PNG files of every size the desktop uses
# (hicolor/<N>x<N>/apps/de.quintaro.Quintaro.png) and into the Windows icon ../windows/quintaro.ico.
# Run it after every change to quintaro.svg and commit what it writes.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert (Debian: imagemagick).
set -euo pipefail
cd "$(dirname "$0")"

app_id=de.quintaro.Quintaro
sizes=(16 24 32 48 64 128 256)

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "render-icons.sh: $tool is missing" >&2; exit 1; }
done

pngs=()
for n in "${sizes[@]}"; do
    dir="hicolor/${n}x${n}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$n" --height "$n" --format png --output "$dir/$app_id.png" quintaro.svg
    pngs+=("$dir/$app_id.png")
done

# One ICO holding every size; -strip keeps dates and tool names out, so an unchanged SVG
# gives an unchanged file.
convert "${pngs[@]}" -strip ../windows/quintaro.ico
echo "render-icons.sh: wrote ${#pngs[@]} PNG files and ../windows/quintaro.ico"
