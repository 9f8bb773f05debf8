#!/usr/bin/env bash
# Installs what is missing, builds Quintaro with its tests and runs every test: on this
# machine's Debian, then in a Debian root of each other release Quintaro is tested on, made
# and cached by scripts/debian-root.sh. Exits non-zero when anything fails.
#   ./test.sh          on every tested release
#   ./test.sh --here   on this machine's release only
set -euo pipefail
cd "$(dirname "$0")"
# The releases Quintaro is built and tested on: Debian 12 (Qt 6.4) and Debian 13 (Qt 6.8).
tested_releases=(bookworm trixie)
this_release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)

status=0
run_timed() { # WHAT COMMAND ...
    local started=$SECONDS
    if "${@:2}"; then
        echo "=== $1: passed in $((SECONDS - started)) s"
    else
        echo "=== $1: FAILED after $((SECONDS - started)) s"
        status=1
    fi
}

run_timed "Debian ${this_release:-?} (this machine)" \
    scripts/run-suite.sh "${QUINTARO_BUILD_DIR:-build}"
if [ "${1:-}" != --here ]; then
    for release in "${tested_releases[@]}"; do
        [ "$release" = "$this_release" ] && continue
        run_timed "Debian $release (a root of its own)" \
            scripts/in-debian-root.sh "$release" scripts/run-suite.sh /var/tmp/quintaro-build
    done
fi
exit "$status"
