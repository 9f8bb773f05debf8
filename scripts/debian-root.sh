#!/usr/bin/env bash
# Makes (once) and prints the folder of a minimal Debian root of the given release, taken with
# debootstrap from the archive this machine's apt already uses. The root is kept in the cache
# and only made again when it is missing or was left half made.
# Usage: debian-root.sh CODENAME        (for example: debian-root.sh trixie)
set -euo pipefail
codename=$1
cache=${QUINTARO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quintaro}
root="$cache/debian-$codename-root"
done_mark="$root/.quintaro-root-complete"

if [ -e "$done_mark" ]; then
    echo "$root"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Making a Debian root needs root." >&2
    exit 1
fi

# The archives this machine's apt reads: the main one and, where there is one, the security one.
archive_of() { # SUITE-PATTERN
    # shellcheck disable=SC2016 # apt's own placeholders, not the shell's
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk -v p="$1" '$2 ~ p { print $1; exit }'
}
main_archive=$(archive_of '^[a-z]+$')
security_archive=$(archive_of '-security$')
if [ -z "$main_archive" ]; then
    echo "apt names no Debian archive on this machine (run apt-get update first)." >&2
    exit 1
fi

# apt's report goes to the terminal: this script's output is the root's folder alone.
[ -x /usr/sbin/debootstrap ] || {
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    apt-get install -y -qq -o DPkg::Lock::Timeout=900 --no-install-recommends debootstrap >&2
}

rm -rf "$root"
mkdir -p "$cache"
echo "Making a Debian $codename root in $root from $main_archive ..." >&2
debootstrap --variant=minbase --components=main "$codename" "$root" "$main_archive" >&2

{
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' \
        "$main_archive" "$codename" "$codename"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    if [ -n "$security_archive" ]; then
        printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' \
            "$security_archive" "$codename"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi
} >"$root/etc/apt/sources.list.d/debian.sources"
rm -f "$root/etc/apt/sources.list"
# Services never start inside the root while packages are installed.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

touch "$done_mark"
echo "$root"
