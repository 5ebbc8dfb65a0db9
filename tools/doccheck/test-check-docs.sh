#!/usr/bin/env bash
# Runs check-docs.sh on a small tree of its own: a doc whose every name and
# link is found passes (enumerators and fields of a comma list among them);
# a doc that names a missing file, a missing class or member, a member of
# another class, a member named only in a comment, a string literal or an
# "#if 0" block of its class's files (a renamed one whose old name stays in
# a comment too), only as a parameter, an argument or a local, or only
# called on another object or class, a name found only in another doc, or
# links to a missing file fails, with one line for each.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/app" "$tree/tests" "$tree/docs" "$tree/build/normal"
printf 'class Widget {\n  void drawFrame();\n};\n' >"$tree/src/app/Widget.h"
printf '#include "Widget.h"\nvoid Widget::drawFrame() {\n  int scratch = 0;\n  fill(scratch);\n}\n' >"$tree/src/app/Widget.cpp"
printf '#include "Widget.h"\nvoid Widget::paintBorder() {}\n' >"$tree/src/app/Widget.paint.cpp"
# A store whose recover() became recoverPending(), beside a journal that
# still has one, and a test's own stand-in for the store that has one too.
printf 'class Store {\n  void recoverPending();\n};\n' >"$tree/src/app/app_Store.h"
printf 'class Journal {\n  void recover();\n};\n' >"$tree/src/app/Journal.h"
printf 'namespace app::util {\nint clamp(int v);\n}\n' >"$tree/src/app/Clamp.h"
# A panel whose latchKeys() became latchInput(), with the old name, and
# others, left in comments and literals among code that counts.
cat >"$tree/src/app/Panel.h" <<'CODE'
// Panel: resize() is left to the caller.
class Panel {
  /* a note */ void latchInput();  // once latchKeys()
  const char* name = "title \" size"; int count = 1'000; char quote = '\'';
  void layout();  /* a block
  comment that names hidden */ int after;
  const char* help = R"x(raw "names" rawOnly)x"; int tail;
  void move(int dx,
            int dy) { shift(dx, dy); }
};
class Panel_TQC_Item {};
#define REGISTER(name) \
  static int reg_##name( \
      #name);
enum class Level {
  kSilent,
  kLoud = 2, kStackTrace,
};
struct Point { int x, y; };
CODE
printf 'void Panel_TQC_Item::open() {}\n' >"$tree/src/app/app_Panel_TQC_Item.cpp"
# A game that saves through its canvas and store, whose load() and field
# legacy are left out by "#if 0" and whose restore() is in the "#else"
# part only.
printf 'class Canvas {\n  void writeRecord(int n);\n  static void reset();\n};\n' >"$tree/src/app/Canvas.h"
printf 'class Game {\n  void save();\n#if 0\n  int legacy;\n#endif\n};\n' >"$tree/src/app/Game.h"
cat >"$tree/src/app/Game.cpp" <<'CODE'
void Game::save() {
  canvas->writeRecord(1);
  store.flush();
  Canvas::reset();
}
#if 0
#ifdef OLD
#endif
void Game::load() {}
#else
void Game::restore() {}
#endif
CODE
printf 'struct Store {\n  void recover() {}\n};\nTEST(Widget, DrawsFrame) {}\n' >"$tree/tests/WidgetTest.cpp"
: >"$tree/docs/shot.png"
printf 'int builtOnly;\n' >"$tree/build/normal/Generated.h"
printf 'option(APP_FLAG "a setting" OFF)\n' >"$tree/CMakeLists.txt"
printf 'TheirName\n' >"$tree/allowed.txt"
cat >"$tree/docs/good.md" <<'DOC'
`src/app/Widget.h` and `Widget.cpp` (`src/app/*.cpp`) hold `Widget`,
whose `Widget::drawFrame()` draws; `../src/app/Widget.h:2` too. Run
`build/normal/app --headless` or `src/app/Widget.h extra words`, with
`-DAPP_FLAG=ON`, `0x1F`, `.cpp` and the allowed `TheirName`.
`Widget::paintBorder()` is in a topic file, `app::util::clamp` in a
namespace, `Widget.DrawsFrame` a test and `app.Widget` a class.
`Panel::latchInput()`, `Panel::count`, `Panel::quote`, `Panel::layout`,
`Panel::after`, `Panel::tail` and `Panel::move()` are in code, `Panel.Item` an inner class
with `Panel.Item.open()`. `Level::kSilent`, `Level::kLoud` and `Level::kStackTrace` are
enumerators, `Point::x` and `Point::y` fields, `Game::save()` and `Game::restore()` defined.
[The header](../src/app/Widget.h), [its folder](../src/app/), [this
page](good.md#usage), [a heading](#usage), [a site](https://example.org/x.md)
and ![a shot](shot.png "Shot").
```
`Missing` in a fenced example is no claim.
```
DOC
cat >"$tree/docs/bad.md" <<'DOC'
`src/app/Gadget.h` is gone, so is `Widget::drawGadget()`;
`Generated.h` is only built, and `OnlyInDocs` is named by docs alone.
DOC
cp "$tree/docs/bad.md" "$tree/docs/also.md"
sed -i 's/^`src.*$/`OnlyInDocs` again./' "$tree/docs/also.md"
cat >>"$tree/docs/bad.md" <<'DOC'
`Journal::drawFrame()` is another class's; `Store::recover` was renamed,
though `recover` is still a name of the tree. [The guide](guide.md) is
gone and [the parent](../../up.md) is out of the tree.
`Panel::resize()` is named only in a comment,
`Panel::latchKeys()` only in a comment after its rename,
`Panel::hidden` only in a block comment,
`Panel::title` only in a string and `Panel::rawOnly` only in a raw string.
`Panel::dx` and `Panel::dy` are only a parameter and an argument,
`Widget::scratch` only a local of a function.
`Game::writeRecord()`, `Game::flush()` and `Game::reset()` are only called on
others, `Game::load()` and `Game::legacy` only in "#if 0" blocks.
DOC

fail() { echo "check-docs test: $*"; exit 1; }
status=0
out=$(cd "$tree/docs" && bash "$here/check-docs.sh" "$tree" "$tree/allowed.txt") || status=$?
expected="docs/also.md:1: \`OnlyInDocs\`: no such name in the tree (OnlyInDocs)
docs/also.md:2: \`Generated.h\`: no such file in the tree
docs/also.md:2: \`OnlyInDocs\`: no such name in the tree (OnlyInDocs)
docs/bad.md:1: \`src/app/Gadget.h\`: no such file in the tree
docs/bad.md:1: \`Widget::drawGadget()\`: no such name in Widget's files (drawGadget)
docs/bad.md:2: \`Generated.h\`: no such file in the tree
docs/bad.md:2: \`OnlyInDocs\`: no such name in the tree (OnlyInDocs)
docs/bad.md:3: \`Journal::drawFrame()\`: no such name in Journal's files (drawFrame)
docs/bad.md:3: \`Store::recover\`: no such name in Store's files (recover)
docs/bad.md:4: link (guide.md): no such file or folder
docs/bad.md:5: link (../../up.md): leads out of the tree
docs/bad.md:6: \`Panel::resize()\`: no such name in Panel's files (resize)
docs/bad.md:7: \`Panel::latchKeys()\`: no such name in Panel's files (latchKeys)
docs/bad.md:8: \`Panel::hidden\`: no such name in Panel's files (hidden)
docs/bad.md:9: \`Panel::title\`: no such name in Panel's files (title)
docs/bad.md:9: \`Panel::rawOnly\`: no such name in Panel's files (rawOnly)
docs/bad.md:10: \`Panel::dx\`: no such name in Panel's files (dx)
docs/bad.md:10: \`Panel::dy\`: no such name in Panel's files (dy)
docs/bad.md:11: \`Widget::scratch\`: no such name in Widget's files (scratch)
docs/bad.md:12: \`Game::writeRecord()\`: no such name in Game's files (writeRecord)
docs/bad.md:12: \`Game::flush()\`: no such name in Game's files (flush)
docs/bad.md:12: \`Game::reset()\`: no such name in Game's files (reset)
docs/bad.md:13: \`Game::load()\`: no such name in Game's files (load)
docs/bad.md:13: \`Game::legacy\`: no such name in Game's files (legacy)"
[ "$status" -eq 1 ] || fail "a tree with bad references exits $status, not 1"
[ "$(sort <<<"$out")" = "$(sort <<<"$expected")" ] || fail "flagged:
$out
expected:
$expected"
rm "$tree/docs/bad.md" "$tree/docs/also.md"
out=$(bash "$here/check-docs.sh" "$tree" "$tree/allowed.txt") || fail "a tree with good references fails: $out"
[ -z "$out" ] || fail "a tree with good references prints: $out"
echo "check-docs test passed"
