#!/usr/bin/env bash
# Installs the Debian packages of scripts/debian-packages.txt (or of the list given as first
# argument) that are not installed yet. A second run finds everything in place and installs
# nothing.
set -euo pipefail
list="${1:-$(dirname "$0")/debian-packages.txt}"

# What the installed packages provide counts as installed: where Node.js comes from a package
# that carries npm, Debian's npm would replace it.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' | sed -n 's/^ii *|//p' \
    | sed 's/ *([^)]*)//g' | tr ',\n' '  ' | tr -s ' ') "

missing=()
while read -r package; do
    case "$package" in ''|'#'*) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || [[ $provided == *" $package "* ]] \
        || missing+=("$package")
done < "$list"

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run as root, or install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}"
