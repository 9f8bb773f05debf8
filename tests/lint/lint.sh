#!/usr/bin/env bash
# Lints every script the checkout tracks: Python with pyflakes, shell with shellcheck,
# JavaScript with ESLint (eslint.sh). A script is a file named *.py, *.sh, *.js, *.mjs or
# *.cjs, or one whose first line runs python or a shell (ESLint tells JavaScript by its name
# alone). Prints what the linter finds and exits non-zero when it finds anything.
# Usage: lint.sh python|shell|javascript SOURCE_DIR LINTER
set -euo pipefail
kind=$1
cd "$2"
linter=$3

# The tracked files; outside a git checkout (an unpacked source archive), every file but the
# build trees and the npm packages (node_modules).
tracked() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z
    else
        find . -type f -not -path './build*' -not -path '*/node_modules/*' \
            -not -path './.git/*' -printf '%P\0'
    fi
}

case $kind in
    python) name='\.py$' pattern='^#!.*python' ;;
    shell) name='\.sh$' pattern='^#!.*(/|env )(ba|da)?sh( |$)' ;;
    javascript) name='\.(js|mjs|cjs)$' pattern='' ;;
    *) echo "usage: lint.sh python|shell|javascript SOURCE_DIR LINTER" >&2; exit 2 ;;
esac

scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # deleted in the working tree
    if [[ $file =~ $name ]] \
        || { [ -n "$pattern" ] && head -n 1 "$file" | grep -aqE "$pattern"; }; then
        scripts+=("$file")
    fi
done < <(tracked)
if [ ${#scripts[@]} -eq 0 ]; then
    echo "no $kind scripts found in $PWD" >&2
    exit 1
fi

echo "$linter: ${#scripts[@]} $kind scripts"
"$linter" "${scripts[@]}"
echo "$linter: nothing found"
