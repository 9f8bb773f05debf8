#!/usr/bin/env bash
# Builds Quintaro's Debian package and takes it once through a user's hands on this machine:
# inspects it (dpkg-deb, lintian when installed), installs it with apt-get, starts the program
# from its menu entry on a private Xvfb, closes it and removes the package again.
# Needs root (it installs system-wide) and the packages of scripts/debian-packages.txt.
# Usage: packaging/check-deb.sh          (build folder: $QUINTARO_DEB_BUILD_DIR or build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUINTARO_DEB_BUILD_DIR:-build-deb}
app_id=de.quintaro.Quintaro

step() { printf '\n=== %s\n' "$*"; }
# apt-get without dpkg's running percentage of its database read.
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1 | sed -u -e 's/\r$//' -e 's/\r/\n/g' \
        | grep --line-buffered -v -E '^\(Reading database \.\.\. ?([0-9]+%)?$'
}

if [ "$(id -u)" -ne 0 ]; then
    echo "check-deb.sh installs the package system-wide: run it as root." >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' quintaro 2>/dev/null | grep -q 'install ok installed'; then
    echo "quintaro is installed already; remove it first (apt-get remove quintaro)." >&2
    exit 1
fi

step "Build (Release, without tests) and package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target quintaro --parallel "$(nproc)" >/dev/null
rm -f "$build"/quintaro_*.deb
(cd "$build" && cpack)
debs=("$build"/quintaro_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "expected one package in $build, found: ${debs[*]}" >&2
    exit 1
fi
deb=$(realpath "${debs[0]}")
echo "package: $deb"

step "dpkg-deb -I"
dpkg-deb -I "$deb"
step "dpkg-deb -c"
dpkg-deb -c "$deb"

step "lintian"
if command -v lintian >/dev/null; then
    # Warnings and errors fail the check; informational tags are shown.
    result=0
    report=$(lintian --display-info --pedantic --fail-on error,warning "$deb" 2>&1) || result=$?
    grep -v '^running with root privileges' <<<"$report" || true
    if [ "$result" -ne 0 ]; then
        echo "lintian reports warnings or errors" >&2
        exit 1
    fi
    echo "lintian: no errors, no warnings"
else
    echo "lintian is not installed (apt-get install lintian); skipped"
fi

installed=0
cleanup() {
    if [ "$installed" -eq 1 ]; then
        apt-get remove -y -qq quintaro >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

step "apt-get install $deb"
apt_get install -y "$deb"
installed=1
dpkg-query -W -f='${Package} ${Version} ${Status}\n' quintaro

step "dpkg -L quintaro"
dpkg -L quintaro

step "Start from the menu entry"
entry=/usr/share/applications/$app_id.desktop
grep -E '^(Exec|Icon|Categories)=' "$entry"
echo "quintaro on PATH: $(command -v quintaro)"
tests/harness/run /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 \
    /usr/bin/python3 packaging/start-from-menu.py "$entry"

step "apt-get remove quintaro"
apt_get remove -y quintaro
installed=0
status=$(dpkg-query -W -f='${Status}' quintaro 2>/dev/null || true)
echo "status after removal: ${status:-unknown to dpkg}"
case "$status" in *" installed") echo "quintaro is still installed" >&2; exit 1 ;; esac
for file in /usr/bin/quintaro "$entry"; do
    if [ -e "$file" ]; then
        echo "$file is still there" >&2
        exit 1
    fi
done
echo "removed: /usr/bin/quintaro and $entry are gone"

step "check-deb.sh: all steps passed"
