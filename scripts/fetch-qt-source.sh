#!/usr/bin/env bash
# Unpacks the source of Debian's Qt base (the Qt the Linux build uses) into a cache folder
# outside the checkout and prints its path. A second run finds it there and downloads nothing.
# The builds of Qt for other targets (Windows, the browser) start from this source.
#
#   QUINTARO_CACHE   the cache folder (default: ~/.cache/quintaro)
#
# apt needs a deb-src entry for this; it is added for the download only, for the same archive
# and suites as the machine's own entries, and taken away again afterwards.
set -euo pipefail
cache=${QUINTARO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quintaro}
mkdir -p "$cache"
exec 9>"$cache/.qt-source.lock"
flock 9

existing=$(find "$cache/qt-source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' 2>/dev/null | head -n1 || true)
if [ -n "$existing" ] && [ -f "$existing/.unpacked" ]; then
    echo "$existing"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Fetching Qt's source needs root (apt-get source with a temporary deb-src entry)." >&2
    exit 1
fi

sources=/etc/apt/sources.list.d/quintaro-deb-src.sources
restore() {
    rm -f "$sources" /etc/apt/sources.list.d/quintaro-deb-src.list
    apt-get update -qq >/dev/null 2>&1 || true
}
trap restore EXIT
# deb-src twins of every enabled deb822 entry of Debian's archive.
# shellcheck disable=SC2094 # the loop skips the file it writes
for file in /etc/apt/sources.list.d/*.sources; do
    [ "$file" = "$sources" ] && continue
    grep -q 'deb.debian.org' "$file" || continue
    sed -e 's/^Types: deb$/Types: deb-src/' "$file"
    echo
done >"$sources"
if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb [^ ]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/quintaro-deb-src.list || true
fi
apt-get update -qq
rm -rf "$cache/qt-source"
mkdir -p "$cache/qt-source"
(cd "$cache/qt-source" && apt-get source -qq qt6-base >/dev/null)
dir=$(find "$cache/qt-source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
touch "$dir/.unpacked"
echo "$dir"
