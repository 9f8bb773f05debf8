#!/usr/bin/env bash
# Runs Quintaro under strace on a private Xvfb (120 dpi), gives a few answers, closes the window
# as a window manager does, and lists every program started, every file opened for writing,
# every folder or file made, removed or renamed, and every socket made and where it connected.
# HOME, the XDG folders and TMPDIR point into a fresh temporary folder, so nothing of the
# machine's own settings or caches is read or touched.
#
# Usage: bench/strace-audit.sh [--session-bus] [PROGRAM] [OUTPUT_FOLDER]
#   --session-bus  run inside a private D-Bus session bus (the harness's), as on a desktop;
#                  without it no session bus is known to the program
#   PROGRAM        the built program (default build/app/quintaro)
#   OUTPUT_FOLDER  where strace.log and summary.md go (default: a new folder below /tmp)
# Needs strace, Xvfb, xauth, xdotool, python3-xlib, python3-pil (scripts/debian-packages.txt)
# and, for --session-bus, dbus-daemon.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bus=()
if [ "${1:-}" = "--session-bus" ]; then bus=(--session-bus); shift; fi
program=$(realpath "${1:-$root/build/app/quintaro}")
out=${2:-$(mktemp -d /tmp/quintaro-strace.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is missing (apt-get install strace)" >&2; exit 1; }

home=$(mktemp -d /tmp/quintaro-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
log=$out/strace.log
# No session bus of this machine's: either none at all, or the private one of the harness.
unset DBUS_SESSION_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE

status=0
"$root/tests/harness/run" /usr/bin/python3 -m quintaro_harness.desktop --dpi 120 "${bus[@]}" \
    /usr/bin/python3 "$root/bench/strace_audit.py" run "$program" "$log" "$home" || status=$?

{
    echo "command: bench/strace-audit.sh ${bus:+--session-bus }$program"
    echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "session bus: $([ ${#bus[@]} -gt 0 ] && echo "private (the harness's desktop)" || echo none)"
    echo "run: $([ "$status" -eq 0 ] && echo "answers given, closed with exit status 0" || echo "FAILED ($status)")"
    echo "files left in the temporary HOME (runtime/ and tmp/ are made by this script):"
    # shellcheck disable=SC2016 # $HOME written as text, for the reader of the summary
    (cd "$home" && find . -mindepth 1 | sort | sed 's/^\./    $HOME/')
    "$root/tests/harness/run" /usr/bin/python3 "$root/bench/strace_audit.py" summary "$log" "$home"
} >"$out/summary.md"
cat "$out/summary.md"
echo
echo "log: $log"
echo "summary: $out/summary.md"
exit "$status"
