# Reads the names that the docs cite as members (one a line), then C, C++
# and Java files; prints "path:name" once for each of these names that a
# file holds in its code: outside "//" and "/* */" comments and outside
# string and character literals (raw strings R"x(...)x" too), so that a
# name kept only in a comment or a message is no declaration, definition
# or use of a member. Nor is a function's parameter, an argument or, in a
# source file (not a header), a local: there a name counts only where it
# is qualified ("::name", ".name", "->name") or called or defined as a
# function ("name("); a class's fields are declared in its headers.
FNR == 1 { block = 0; raw = ""; source = FILENAME !~ /\.(h|hh|hpp|inl)$/ }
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
  # Where a name counts as a member's: in a header, anywhere but as a
  # parameter or an argument (the next sign a "," or a ")"); in a source
  # file, only qualified or before "(" (its other names are a function's
  # locals and the file's own); a test's name in TEST(Suite, Name) always.
  w1 = w2 = b1 = ""
  while (match(code, /[A-Za-z_][A-Za-z0-9_]*/)) {
    word = substr(code, RSTART, RLENGTH)
    before = substr(code, 1, RSTART - 1)
    code = substr(code, RSTART + RLENGTH)
    qualified = before ~ /(::|\.|->)[ \t]*$/
    if (source) counts = qualified || code ~ /^[ \t]*\(/
    else counts = qualified || code !~ /^[ \t]*[,)]/
    if (w2 ~ /^(TYPED_)?TEST(_[FP])?$/ && b1 ~ /^[ \t]*\([ \t]*$/ && before ~ /^[ \t]*,[ \t]*$/) counts = 1
    w2 = w1; w1 = word; b1 = before
    if (counts && word in member && before !~ /[0-9]$/) print FILENAME ":" word
  }
}
