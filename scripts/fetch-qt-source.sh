#!/usr/bin/env bash
# Unpacks the source of Debian's Qt base (the Qt the Linux build uses) into a cache folder
# outside the checkout and prints its path. A second run finds it there and downloads nothing.
# The builds of Qt for other targets (Windows, the browser) start from this source.
#
#   QUINTARO_CACHE   the cache folder (default: ~/.cache/quintaro)
#
# apt needs a deb-src entry for this; it is added for the download only, for the repositories
# of the machine's own entries that are Debian's archive, with their suites, and taken away
# again afterwards. Where the archive is (a mirror, a proxy, a local copy) is the machine's
# configuration: the entries name no address of their own.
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
list=/etc/apt/sources.list.d/quintaro-deb-src.list
restore() {
    rm -f "$sources" "$list"
    apt-get update -qq >/dev/null 2>&1 || true
}
trap restore EXIT

# The repositories of the machine's apt sources that are Debian's archive by their own word
# (the Origin of their Release file), each address without its closing slash, separated by spaces.
debian_repositories() {
    # shellcheck disable=SC2016 # apt's own placeholders, not the shell's
    apt-get indextargets --format '$(ORIGIN) $(TARGET_OF) $(REPO_URI)' |
        awk '$1 == "Debian" && $2 == "deb" { sub("/$", "", $3); print $3 }' | sort -u | tr '\n' ' '
}
repositories=$(debian_repositories)
if [ -z "$repositories" ]; then
    apt-get update -qq # a machine whose lists were never fetched does not know the origins yet
    repositories=$(debian_repositories)
fi
if [ -z "$repositories" ]; then
    echo "None of the machine's apt sources is Debian's archive; Qt's source comes from there." >&2
    exit 1
fi

# deb-src twins of the enabled deb822 entries of those repositories, with their own suites,
# components and keys.
# shellcheck disable=SC2094 # the loop skips the file it writes
for file in /etc/apt/sources.list.d/*.sources; do
    if [ ! -f "$file" ] || [ "$file" = "$sources" ]; then continue; fi
    awk -v repositories="$repositories" '
        BEGIN {
            count = split(repositories, known, " ")
            for (i = 1; i <= count; i++) debian[known[i]] = 1
            enabled = 1
        }
        function flush() {
            if (entry != "" && binary && ours && enabled) print entry "\n"
            entry = ""; binary = 0; ours = 0; enabled = 1
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ { binary = ($0 ~ /[: ]deb( |$)/); $0 = "Types: deb-src" }
        /^URIs:/ { for (i = 2; i <= NF; i++) { uri = $i; sub("/$", "", uri); if (uri in debian) ours = 1 } }
        /^Enabled:/ { enabled = ($2 != "no") }
        { entry = entry (entry == "" ? "" : "\n") $0 }
        END { flush() }' "$file"
done >"$sources"
# The same for one-line entries ("deb [options] address suite components").
# shellcheck disable=SC2094 # the loop skips the file it writes
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ ! -f "$file" ] || [ "$file" = "$list" ]; then continue; fi
    awk -v repositories="$repositories" '
        BEGIN {
            count = split(repositories, known, " ")
            for (i = 1; i <= count; i++) debian[known[i]] = 1
        }
        $1 == "deb" {
            field = 2
            if ($field ~ /^\[/) { while (field <= NF && $field !~ /\]$/) field++; field++ }
            uri = $field; sub("/$", "", uri)
            if (uri in debian) { sub(/^deb/, "deb-src"); print }
        }' "$file"
done >"$list"
apt-get update -qq
rm -rf "$cache/qt-source"
mkdir -p "$cache/qt-source"
(cd "$cache/qt-source" && apt-get source -qq qt6-base >/dev/null)
dir=$(find "$cache/qt-source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
touch "$dir/.unpacked"
echo "$dir"
