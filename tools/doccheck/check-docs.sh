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
# Names and paths are ASCII: byte-wise matching and sorting are enough, and
# much faster than the UTF-8 locale's.
export LC_ALL=C
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "${1:-$here/../..}" && pwd)
allowed=$(realpath "${2:-$here/allowed.txt}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
# Every file and folder of the tree, as paths from its root.
find . \( -path ./build -o -path ./.git \) -prune -o -print | sed -n 's|^\./||p' | sort >"$work/paths"
grep '\.md$' "$work/paths" | while read -r f; do [ -f "$f" ] && echo "$f"; done >"$work/docs"
# Every file but the docs and this check (whose lists and fixtures name
# what may be missing): the files a doc may cite names of.
grep -v -e '\.md$' -e '^tools/doccheck/' "$work/paths" | while read -r f; do [ -f "$f" ] && printf '%s\0' "$f"; done >"$work/sources"
# Every word of these files: the names a doc may cite.
xargs -0 -r grep -IhoE '[A-Za-z_][A-Za-z0-9_]*' <"$work/sources" | sort -u >"$work/words"
# The files of each class, namespace or test suite, one
# "name<TAB>kind<TAB>path" a line. Its own files ("own"): those named after
# it (the last "_" part of the name before the first ".": tq_TqCanvas.h and
# tq_TqCanvas.records.cpp are TqCanvas's, tq_Resources_TQC_Type.h is
# Type's), the headers that declare it (class, struct, union, enum or
# namespace, a forward declaration aside) and the files that hold tests of
# a suite so named (TEST(Name, ...)). Other files that declare it ("other")
# count only when it has no own files: a test's local struct Screen does
# not make its file one of ui::Screen's.
{
  tr '\0' '\n' <"$work/sources" |
    awk '{ n = split($0, p, "/"); s = p[n]; sub(/\..*$/, "", s); sub(/.*_/, "", s); if (s != "") print s "\town\t" $0 }'
  { xargs -0 -r grep -IHoE '(^|[^A-Za-z0-9_])((class|struct|union|namespace|enum([[:space:]]+(class|struct))?)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*[[:space:]]*;?|(TYPED_)?TEST(_[FP])?\([[:space:]]*[A-Za-z_][A-Za-z0-9_]*)' <"$work/sources" || true; } |
    awk '!/;$/ {
      f = $0; sub(/:.*/, "", f); d = substr($0, length(f) + 2); sub(/[[:space:]]*$/, "", d)
      kind = d ~ /\(/ || f ~ /\.h$/ ? "own" : "other"
      sub(/.*[[:space:](]/, "", d)
      n = split(d, p, "::"); for (i = 1; i <= n; i++) if (p[i] != "") print p[i] "\t" kind "\t" f
    }'
} | sort -u >"$work/owners"
# Which of the names that the docs cite after "::", "." or "->" each file
# holds, one "path:name" a line: a member is looked for in its class's files.
# In C, C++ and Java files only a declaration or a definition in code
# counts ("path:Class::name" for one named with its class), not a use on
# an object, a comment, a string literal or an "#if 0" block
# (code-words.awk); other files (scripts, CMake) count every word.
xargs -a "$work/docs" -d '\n' -r grep -ohE '`[^`]+`' | grep -oE '(::|\.|->)~?[A-Za-z_][A-Za-z0-9_]*' |
  sed -E 's/^(::|\.|->)~?//' | sort -u >"$work/members"
code='\.(c|cc|cpp|cxx|h|hh|hpp|inl|java)$'
tr '\0' '\n' <"$work/sources" | grep -E "$code" | tr '\n' '\0' >"$work/code" || true
tr '\0' '\n' <"$work/sources" | grep -vE "$code" | tr '\n' '\0' >"$work/other" || true
{
  xargs -0 -r awk -f "$here/code-words.awk" "$work/members" <"$work/code"
  xargs -0 -r grep -oHwIF -f "$work/members" <"$work/other" || true
} | sort -u >"$work/holds"
# The allowed names: one a line, '#' starts a comment.
sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$allowed" >"$work/allowed"

mapfile -t docs <"$work/docs"
awk -f "$here/check-docs.awk" "$work/allowed" "$work/paths" "$work/words" "$work/owners" "$work/holds" "${docs[@]}"
