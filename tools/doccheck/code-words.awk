# Reads the names that the docs cite as members (one a line), then C, C++
# and Java files; prints "path:name" once for each of these names that a
# file declares or defines in its code, and "path:Class::name" for one it
# names with its class. Only code counts: not "//" and "/* */" comments,
# string and character literals (raw strings R"x(...)x" too) or "#if 0"
# blocks, so that a name kept only in a comment, a message or dead code is
# no member. Nor is a name used on an object ("obj.name", "obj->name"):
# another class's member called from this file. Nor a function's parameter,
# an argument or, in a source file (not a header), a local:
# - "Class::name" (its definition, or a use so qualified) counts as
#   Class's, and as the class's by each last "_" part of its name
#   (tq_Outer_TQC_Inner::name is Inner's too);
# - in a header, a name outside parentheses counts (a declaration, an
#   enumerator, a field of "int a, b;");
# - in a source file, a name before "(" (a function defined or called on
#   this object): its other names are a function's locals and the file's
#   own, and a class's fields are declared in its headers;
# - a test's name in TEST(Suite, Name) always.
FNR == 1 { block = 0; raw = ""; depth = 0; dead = 0; source = FILENAME !~ /\.(h|hh|hpp|inl)$/ }
FILENAME == ARGV[1] { member[$0] = 1; next }
{
  code = ""
  rest = $0
  while (rest != "") {
    if (block) {
      i = index(rest, "*/")
      if (!i) { rest = ""; break }
      rest = substr(rest, i + 2); block = 0; code = code " "
    }
    if (raw != "") {
      i = index(rest, raw)
      if (!i) { rest = ""; break }
      rest = substr(rest, i + length(raw)); raw = ""; code = code " "
    }
    if (!match(rest, /\/\/|\/\*|R?"|'/)) { code = code rest; break }
    code = code substr(rest, 1, RSTART - 1)
    token = substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
    if (token == "//") break
    if (token == "/*") { block = 1; continue }
    # A digit separator (1'000), not a character literal.
    if (token == "'" && code ~ /(^|[^A-Za-z0-9_])[0-9][0-9A-Fa-fxXbB']*$/) { code = code "'"; continue }
    # A raw string runs to ")delimiter\"", over lines if need be. An
    # identifier ending in R before a string (FOO"x") is no raw string.
    if (token == "R\"") {
      if (code ~ /[A-Za-z0-9_]$/ && code !~ /(^|[^A-Za-z0-9_])(u8|u|U|L)$/) {
        code = code "R"; token = "\""
      } else if (match(rest, /^[^()\\ ]*\(/)) {
        raw = ")" substr(rest, 1, RLENGTH - 1) "\""
        rest = substr(rest, RLENGTH + 1)
        continue
      } else token = "\""
    }
    # A string or character literal: up to its closing quote, escapes
    # skipped; one left open ends at the line's end.
    if (token == "\"") i = match(rest, /^([^"\\]|\\.)*"/)
    else i = match(rest, /^([^'\\]|\\.)*'/)
    if (!i) { rest = ""; break }
    rest = substr(rest, RLENGTH + 1); code = code " "
  }
  # "#if 0" starts a dead block, up to its "#endif" (nested #if's counted)
  # or its "#else" or "#elif", which may be live.
  if (code ~ /^[ \t]*#/) {
    d = code; sub(/^[ \t]*#[ \t]*/, "", d); sub(/[^a-z].*/, "", d)
    if (dead) {
      if (d ~ /^if/) dead++
      else if (d == "endif") dead--
      else if (dead == 1 && d ~ /^el/) dead = 0
      next
    }
    if (code ~ /^[ \t]*#[ \t]*if[ \t]+0[ \t]*$/) { dead = 1; next }
  }
  if (dead) next
  w1 = w2 = b1 = ""
  while (match(code, /[A-Za-z_][A-Za-z0-9_]*/)) {
    word = substr(code, RSTART, RLENGTH)
    before = substr(code, 1, RSTART - 1)
    code = substr(code, RSTART + RLENGTH)
    if (before ~ /[()]/) depth = parens(before, depth)
    if (word in member && before !~ /[0-9]$/) {
      if (w1 != "" && before ~ /^::[ \t]*~?[ \t]*$/) printScoped(w1, word)
      else {
        if (before ~ /(\.|->)[ \t]*~?[ \t]*$/) counts = 0
        else if (source) counts = code ~ /^[ \t]*\(/
        else counts = depth == 0
        if (w2 ~ /^(TYPED_)?TEST(_[FP])?$/ && b1 ~ /^[ \t]*\([ \t]*$/ && before ~ /^[ \t]*,[ \t]*$/) counts = 1
        if (counts) print FILENAME ":" word
      }
    }
    w2 = w1; w1 = word; b1 = before
  }
  if (code ~ /[()]/) depth = parens(code, depth)
}

# "Class::name": the class's member, also under each last "_" part of the
# class's name.
function printScoped(class, name) {
  print FILENAME ":" class "::" name
  while (sub(/^[A-Za-z0-9]*_+/, "", class) && class != "") print FILENAME ":" class "::" name
}

# The depth of parentheses after the text s, from depth d; a ")" too many
# is dropped.
function parens(s, d,    i, c) {
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "(") d++
    else if (c == ")" && d > 0) d--
  }
  return d
}
