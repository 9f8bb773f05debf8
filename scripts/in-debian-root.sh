#!/usr/bin/env bash
# Runs COMMAND in a Debian root of release CODENAME (made and cached by debian-root.sh), on a
# copy of this checkout in the root's /src: the checkout's files as they are, without its
# build folders. The root's /proc, /sys and /dev are mounted for the time of the command.
# Usage: in-debian-root.sh CODENAME COMMAND [ARGUMENT ...]    (COMMAND runs in /src)
set -euo pipefail
cd "$(dirname "$0")/.."
codename=$1
shift
root=$(scripts/debian-root.sh "$codename")

# A fresh copy of the checkout: the tracked files and the new ones git does not ignore.
rm -rf "$root/src"
mkdir -p "$root/src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf - | tar -xf - -C "$root/src"
else
    tar --exclude='./build*' --exclude='*/node_modules' -cf - . | tar -xf - -C "$root/src"
fi
# The machine's way to the network goes along: its name server, its own certificate
# authorities (taken in when the root's ca-certificates is installed or updated), npm's
# settings, and the variables that name a proxy or a certificate bundle.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    if [ -x "$root/usr/sbin/update-ca-certificates" ]; then
        chroot "$root" /usr/sbin/update-ca-certificates >/dev/null
    fi
fi
[ -f "$HOME/.npmrc" ] && cp "$HOME/.npmrc" "$root/root/.npmrc"
passed_on=()
for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY \
    NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR; do
    [ -n "${!name:-}" ] && passed_on+=("$name=${!name}")
done

mounted=()
unmount_all() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    done
}
trap unmount_all EXIT
mount_in_root() { # WHERE ARGUMENT ...
    local where="$root$1"
    shift
    mkdir -p "$where"
    mount "$@" "$where"
    mounted+=("$where")
}
mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
mount_in_root /dev/shm -t tmpfs tmpfs
mount_in_root /tmp -t tmpfs tmpfs

chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" "${passed_on[@]}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c 'cd /src && exec "$@"' in-debian-root "$@"
