#!/usr/bin/env bash
# Runs ESLint over the files given with the rules of eslint.config.mjs beside this script.
# ESLint comes from npm, pinned in package-lock.json here; its packages are installed into
# node_modules here when missing or older than the lock file, so that a fresh checkout needs
# the npm registry once and later runs none. npm refuses a Node.js older than the packages ask
# for (ESLint 9: 18.18) in plain words instead of installing what cannot run. One run at a
# time (flock on this folder): npm ci empties node_modules before it fills it again.
# Usage: eslint.sh FILE...   (node and npm from QUINTARO_NODE and QUINTARO_NPM, else the PATH)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
node=${QUINTARO_NODE:-node}
npm=${QUINTARO_NPM:-npm}

exec 9<"$here"
flock 9
if [ ! -f "$here/node_modules/.package-lock.json" ] \
    || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
    "$npm" ci --prefix "$here" --engine-strict --no-audit --no-fund
fi
"$node" "$here/node_modules/eslint/bin/eslint.js" --config "$here/eslint.config.mjs" \
    --max-warnings 0 "$@"
