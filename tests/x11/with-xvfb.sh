#!/usr/bin/env bash
# Runs a command against a private Xvfb server of its own, on a free display number, and
# stops the server afterwards. Usage: with-xvfb.sh [-dpi N] [-screen WIDTHxHEIGHT] COMMAND [ARGS...]
set -euo pipefail
dpi=96
size=1280x1024
if [ "${1:-}" = "-dpi" ]; then dpi=$2; shift 2; fi
if [ "${1:-}" = "-screen" ]; then size=$2; shift 2; fi

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -dpi "$dpi" 3>"$fifo" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 30 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
# The window follows the resolution that the desktop announces; announce the one asked for.
printf 'Xft.dpi: %s\n' "$dpi" | xrdb -merge -nocpp -
"$@"
