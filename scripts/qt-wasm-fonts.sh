#!/usr/bin/env bash
# Makes a copy of Qt's source for the browser build in which the fonts that Qt's browser
# plug-in carries inside every program (DejaVu Sans, DejaVu Sans Mono, Vera: a megabyte) hold
# only the letters of a German page, as the program's own Lato does. Prints the copy's path.
#
#   scripts/qt-wasm-fonts.sh QT_SOURCE COPY
#
# The copy is made of hard links, so it costs no room, and the shared source is only read:
# each font is replaced by a new file, never written through its link.
set -euo pipefail
source_dir=$1
copy=$2
if [ -f "$copy/.fonts-cut" ]; then
    echo "$copy"
    exit 0
fi
rm -rf "$copy"
cp -al "$source_dir" "$copy"
fonts="$copy/src/3rdparty/wasm"
for font in DejaVuSans DejaVuSansMono Vera; do
    rm "$fonts/$font.ttf"
    pyftsubset "$source_dir/src/3rdparty/wasm/$font.ttf" \
        --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2026,U+20AC \
        --output-file="$fonts/$font.ttf" >&2
done
touch "$copy/.fonts-cut"
echo "$copy"
