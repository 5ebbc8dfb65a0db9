# Reads the names that the docs cite as members (one a line), then C, C++
# and Java files; prints "path:name" once for each of these names that a
# file holds in its code: outside "//" and "/* */" comments and outside
# string and character literals (raw strings R"x(...)x" too), so that a
# name kept only in a comment or a message is no declaration, definition
# or use (see check-docs.sh).
FNR == 1 { block = 0; raw = "" }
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
  n = split(code, w, /[^A-Za-z0-9_]+/)
  for (k = 1; k <= n; k++) if (w[k] in member) print FILENAME ":" w[k]
}
