# Reads, in this order: the allowed names, the tree's paths, the tree's
# words, the files of each class or namespace, which of the names cited
# after "::", "." or "->" each file holds, then the Markdown files to check
# (see check-docs.sh).
BEGIN { bad = 0 }
FNR == 1 { fence = 0 }
FILENAME == ARGV[1] { allowed[$0] = 1; next }
FILENAME == ARGV[2] {
  path[$0] = 1
  # Every trailing part of the path: a/b/c gives b/c and c.
  n = split($0, p, "/"); tail = p[n]; suffix[tail] = 1
  for (i = n - 1; i > 1; i--) { tail = p[i] "/" tail; suffix[tail] = 1 }
  if (match(p[n], /\.[A-Za-z0-9]+$/)) ext[substr(p[n], RSTART + 1)] = 1
  # A program is named after its file or folder: bench_x, fuzz_x, test_x.
  stem = p[n]; sub(/\..*$/, "", stem); word[stem] = 1
  word["bench_" stem] = 1; word["fuzz_" stem] = 1; word["test_" stem] = 1
  next
}
FILENAME == ARGV[3] {
  word[$0] = 1
  # A class's C++ name is its Java name with package and outer classes
  # before it (tq_ImageLayer): its last parts are names too.
  w = $0
  while (sub(/^_*[A-Za-z0-9]+_/, "", w) && w != "") word[w] = 1
  next
}
# "name<TAB>kind<TAB>path": a file of a class, namespace or test suite,
# one of its own or another that declares it.
FILENAME == ARGV[4] {
  split($0, o, "\t")
  if (o[2] == "own") files[o[1]] = files[o[1]] SUBSEP o[3]
  else others[o[1]] = others[o[1]] SUBSEP o[3]
  next
}
# "path:name" or "path:Class::name": a file holds the name as a member,
# or names it with its class.
FILENAME == ARGV[5] {
  match($0, /:([A-Za-z_][A-Za-z0-9_]*::)?[A-Za-z_][A-Za-z0-9_]*$/)
  holds[substr($0, 1, RSTART - 1), substr($0, RSTART + 1)] = 1
  next
}
# A credits file names files of the works it credits, not of this tree.
FILENAME ~ /(^|\/)CREDITS\.md$/ { next }

# A Markdown file: fenced blocks (```) are examples, not claims.
/^[[:space:]]*```/ { fence = !fence; next }
fence { next }
{
  # Links: every "](target)" outside code spans, images too.
  line = $0
  gsub(/`[^`]+`/, "", line)
  while (match(line, /\]\([^)]*\)/)) {
    target = substr(line, RSTART + 2, RLENGTH - 3)
    line = substr(line, RSTART + RLENGTH)
    why = checkLink(target)
    if (why != "") { printf "%s:%d: link (%s): %s\n", FILENAME, FNR, target, why; bad = 1 }
  }
  line = $0
  while (match(line, /`[^`]+`/)) {
    span = substr(line, RSTART + 1, RLENGTH - 2)
    line = substr(line, RSTART + RLENGTH)
    why = check(span)
    if (why != "") { printf "%s:%d: `%s`: %s\n", FILENAME, FNR, span, why; bad = 1 }
  }
}
END { exit bad }

# Empty when the span names something of the tree or names nothing the
# tree could hold; otherwise what is missing.
function check(s,    first, name, a) {
  if (s in allowed) return ""
  for (a in allowed) if (a ~ /\*$/ && index(s, substr(a, 1, length(a) - 1)) == 1) return ""
  # A command line or prose: its first word, when that is a path (not a
  # program of the working folder, ./x).
  if (s ~ /[[:space:]]/) {
    first = s; sub(/[[:space:]].*/, "", first)
    return first ~ /\// && first !~ /^\.\// ? check(first) : ""
  }
  # A call: the name before its arguments.
  if (s ~ /^[A-Za-z_][A-Za-z0-9_.:]*\(.*\)$/) { sub(/\(.*$/, "", s); return checkName(s) }
  # A build setting (-DNAME=...) or an environment setting (NAME=...).
  if (s ~ /^-D[A-Za-z_][A-Za-z0-9_]*(=|$)/) { name = substr(s, 3); sub(/=.*/, "", name); return checkName(name) }
  if (s ~ /^[A-Za-z_][A-Za-z0-9_]*=/) { name = s; sub(/=.*/, "", name); return checkName(name) }
  # Options, numbers, outputs of the build, system and home files, URLs.
  # Patterns of generated paths (<build>/rsc) and bare endings (.png).
  if (s ~ /^(-|[0-9]|build\/|\/|~|\$|[a-z]+:\/\/|<)/) return ""
  if (s ~ /^\.[A-Za-z0-9]+$/) return ""
  if (s ~ /^\.[A-Za-z0-9_.-]+$/) return hasEnding(s) ? "" : "no file name of the tree ends so"
  if (s ~ /\// || isFileName(s)) return checkPath(s)
  if (s ~ /^[A-Za-z_~][A-Za-z0-9_]*((::|\.|->)~?[A-Za-z_][A-Za-z0-9_]*)*(\*|\(.*\))?$/) return checkName(s)
  return ""
}

# A single name with a file name's ending: one that some file of the tree has.
function isFileName(s,    e) {
  if (!match(s, /\.[A-Za-z0-9]+$/)) return 0
  e = substr(s, RSTART + 1)
  return (e in ext) && s ~ /^[A-Za-z0-9_.*<>-]+$/
}

# A path: from the tree's root, from the doc's own folder, or as the last
# part of some path of the tree (a bare file name found anywhere). <x> and
# * stand for any part; ":<line>" after a file is dropped.
function checkPath(p,    dir, rel, re, pair) {
  sub(/:[0-9]+(-[0-9]+)?$/, "", p)
  sub(/\/$/, "", p)
  sub(/^\.\//, "", p)
  # A pair of files: x.h/.cpp.
  if (match(p, /\.[A-Za-z0-9]+\/\.[A-Za-z0-9]+$/)) {
    pair = substr(p, RSTART)
    p = substr(p, 1, RSTART - 1)
    return checkPath(p substr(pair, 1, index(pair, "/") - 1)) == "" ? checkPath(p substr(pair, index(pair, "/") + 1)) : "no such file in the tree"
  }
  # Without an ending: a folder, or the .h and .cpp of one class.
  if (p !~ /\.[A-Za-z0-9]+$/ && (p ".h" in path || p ".h" in suffix || p ".cpp" in suffix)) return ""
  dir = FILENAME; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
  rel = dir == "" ? p : normal(dir "/" p)
  if (p in path || rel in path || p in suffix) return ""
  if (p ~ /[*<]|NN/) {
    re = p
    gsub(/[.+?(){}|^$\[\]]/, "\\\\&", re)
    gsub(/<[^>]*>|\*/, "[^/]*", re)
    gsub(/NN/, "[0-9][0-9]", re)
    re = "(^|/)" re "$"
    for (q in path) if (q ~ re) return ""
  }
  return "no such file in the tree"
}

# A code name: each part of A::b, A.b or a->b (a Java name a.b.C may also
# stand as a_b_C, the class files' names) is a word of the tree. A trailing
# _ or * marks a prefix, _ on both ends a part inside a name.
function checkName(s,    n, parts, i, flat, part) {
  sub(/\(.*\)$/, "", s)
  if (s ~ /^_.*_$/) return hasInfix(s) ? "" : "no name of the tree holds it"
  if (s ~ /(_|\*)$/) { sub(/\*$/, "", s); return hasPrefix(s) ? "" : "no name of the tree starts so" }
  if ((why = checkMember(s)) != "-") return why
  flat = s; gsub(/\./, "_", flat)
  if (flat in word) return ""
  # A leading _ marks the last part of a name (_TQC_Inner); trailing
  # digits a name numbered at run time (game_RP2).
  if (flat ~ /^_/) { sub(/^_+/, "", flat); if (flat in word) return "" }
  if (flat ~ /[0-9]$/) { sub(/[0-9]+$/, "", flat); if (flat in word) return "" }
  n = split(s, parts, /::|\.|->/)
  for (i = 1; i <= n; i++) {
    part = parts[i]; sub(/^~/, "", part)
    if (!(part in word)) return "no such name in the tree (" part ")"
  }
  return ""
}

# A member named with its class or namespace (A::b, A.b, a::B::c): when the
# part before the last has files (its own, else others that declare it),
# the last part must be declared or defined in the code of those files
# (not only used on an object, see code-words.awk); what comes before is
# checked as a name. "-" when the rule does not apply: no such files, a
# variable (a->b) or a Java package (a.b.C names a class, a.b a package).
function checkMember(s,    sep, member, owner, rest, why, n, f, i) {
  if (!match(s, /(::|\.|->)~?[A-Za-z_][A-Za-z0-9_]*$/)) return "-"
  rest = substr(s, 1, RSTART - 1)
  member = substr(s, RSTART)
  sep = member; sub(/[~A-Za-z_].*/, "", sep)
  sub(/^(::|\.|->)~?/, "", member)
  owner = rest; sub(/.*(::|\.|->)/, "", owner)
  if (sep == "->" || (sep == "." && owner ~ /^[a-z]/)) return "-"
  if (owner in files) n = split(files[owner], f, SUBSEP)
  else if (owner in others) n = split(others[owner], f, SUBSEP)
  else return "-"
  if (rest ~ /(::|\.|->)/ && (why = checkName(rest)) != "") return why
  for (i = 2; i <= n; i++) if ((f[i], member) in holds || (f[i], owner "::" member) in holds) return ""
  # A Java inner class, A.B: the C++ class A_TQC_B that some file declares.
  if (sep == "." && ((owner "_TQC_" member) in files || (owner "_TQC_" member) in others)) return ""
  return "no such name in " owner "'s files (" member ")"
}

# A relative link: a file or folder of the tree, from the doc's folder (or
# from the root when it starts with "/"). Links with a scheme (https:,
# mailto:) and anchors within the page are left alone.
function checkLink(t,    dir, p) {
  sub(/^[[:space:]]*</, "", t); sub(/>[[:space:]]*$/, "", t)
  sub(/[[:space:]]+"[^"]*"[[:space:]]*$/, "", t)
  sub(/#.*$/, "", t)
  if (t == "" || t ~ /^[A-Za-z][A-Za-z0-9+.-]*:/) return ""
  dir = FILENAME; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
  if (t ~ /^\//) p = t; else p = dir "/" t
  p = normal(p)
  if (above) return "leads out of the tree"
  return p == "" || p in path ? "" : "no such file or folder"
}

function hasPrefix(s,    w) {
  for (w in word) if (index(w, s) == 1) return 1
  return 0
}

function hasInfix(s,    w) {
  for (w in word) if (index(w, s)) return 1
  return 0
}

function hasEnding(s,    q) {
  for (q in path) if (length(q) > length(s) && substr(q, length(q) - length(s) + 1) == s) return 1
  return 0
}

# Drops "x/.." pairs, "." and empty parts from a path; sets above when a
# ".." would leave the root.
function normal(p,    n, parts, out, i, k) {
  n = split(p, parts, "/"); k = 0; above = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "..") { if (k > 0) k--; else above = 1 }
    else if (parts[i] != "." && parts[i] != "") out[++k] = parts[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}
