#!/usr/bin/env bash
# Makes the copy of Qt's source that the browser build compiles, with what Qt would put into
# every program's download without use for a window like ours:
# - the fonts that Qt's browser plug-in carries (DejaVu Sans, DejaVu Sans Mono, Vera: a
#   megabyte) hold only the letters of a German page, as the program's own Lato does;
# - of the styles' pictures (a third of a megabyte of icons for file dialogs, tool bars and
#   dock windows) only the one the Fusion style draws group boxes with stays.
# - two includes that Qt 6.4 has without a check of the feature they need are mended, so that
#   Qt builds without MIME types and without the file system model.
# Prints the copy's path.
#
#   scripts/qt-wasm-source.sh QT_SOURCE COPY
#
# The copy is made of hard links, so it costs no room, and the shared source is only read:
# each changed file is replaced by a new one, never written through its link.
set -euo pipefail
source_dir=$1
copy=$2
if [ -f "$copy/.trimmed" ]; then
    echo "$copy"
    exit 0
fi
rm -rf "$copy"
cp -al "$source_dir" "$copy"

fonts=src/3rdparty/wasm
for font in DejaVuSans DejaVuSansMono Vera; do
    rm "$copy/$fonts/$font.ttf"
    pyftsubset "$source_dir/$fonts/$font.ttf" \
        --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2026,U+20AC \
        --output-file="$copy/$fonts/$font.ttf" >&2
done

# A missing picture costs nothing more than an empty icon where one would be asked for.
widgets=src/widgets/CMakeLists.txt
rm "$copy/$widgets"
awk '/^set\(qstyle_resource_files$/ { print; print "    \"styles/images/fusion_groupbox.png\""; skip = 1; next }
     skip && /^\)$/ { skip = 0 }
     !skip' "$source_dir/$widgets" >"$copy/$widgets"
grep -q '"styles/images/fusion_groupbox.png"' "$copy/$widgets"

# FIXME(Qt unknown, check with each upgrade): both includes lack their feature's check in Qt 6.4;
# drop the mending once Qt builds without MIME types and the file system model as it is.
# The browser plug-in's drag and drop includes the MIME database, which it never uses.
drag=src/plugins/platforms/wasm/qwasmdrag.cpp
rm "$copy/$drag"
grep -v '^#include <QMimeDatabase>$' "$source_dir/$drag" >"$copy/$drag"
# Qt Widgets' header for the file system model that moved to Qt Gui forwards to it unchecked.
forward=src/widgets/dialogs/qfilesystemmodel.h
rm "$copy/$forward"
sed 's|^#include <QtGui/QFileSystemModel>$|#include <QtGui/qtguiglobal.h>\n#if QT_CONFIG(filesystemmodel)\n#include <QtGui/QFileSystemModel>\n#endif|' \
    "$source_dir/$forward" >"$copy/$forward"
grep -q 'QT_CONFIG(filesystemmodel)' "$copy/$forward"

touch "$copy/.trimmed"
echo "$copy"
