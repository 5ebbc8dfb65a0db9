#!/usr/bin/env bash
# Checks that the docs name only what exists: every file path and every
# code name in backticks in the Markdown files of a tree (all *.md outside
# build/ and .git/) must be found in that tree. Prints one line per name
# not found and exits 1 if there is any. README.md beside this script gives
# the rules.
#
# check-docs.sh [root [allowed names]]
#   (the repository and allowed.txt beside this script by default)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "${1:-$here/../..}" && pwd)
allowed=$(realpath "${2:-$here/allowed.txt}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
# Every file and folder of the tree, as paths from its root.
find . \( -path ./build -o -path ./.git \) -prune -o -print | sed -n 's|^\./||p' | sort >"$work/paths"
grep '\.md$' "$work/paths" | while read -r f; do [ -f "$f" ] && echo "$f"; done >"$work/docs"
# Every word of every text file but the docs and this check (whose lists
# and fixtures name what may be missing): the names a doc may cite.
grep -v -e '\.md$' -e '^tools/doccheck/' "$work/paths" | while read -r f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 -r grep -IhoE '[A-Za-z_][A-Za-z0-9_]*' | sort -u >"$work/words"
# The allowed names: one a line, '#' starts a comment.
sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$allowed" >"$work/allowed"

mapfile -t docs <"$work/docs"
awk -f "$here/check-docs.awk" "$work/allowed" "$work/paths" "$work/words" "${docs[@]}"
