// The game's own rules over a folder of the game's real interface sets, a
// glyph set and a translation table: no fault as built, and one fault,
// naming the resource, for each way a set can break what the game reads.

#include <gtest/gtest.h>

#include <functional>

#include "CheckFolder.h"
#include "GameTexts.h"
#include "GlyphSets.h"
#include "InterfaceArt.h"
#include "PngWriter.h"
#include "SpriteSetWriter.h"
#include "TextTableWriter.h"

namespace contentcheck {
namespace game_rules_test {

using namespace content;

// Points into the source tree, so these tests read the game's real fonts and interface art.
const std::filesystem::path kGame = std::filesystem::path(JME_SOURCE_DIR) / "tools/content/game";
// Pack is id >> 10 and index is id & 0x3FF: the three kit sets sit in pack 3 at indexes 0, 3 and
// 4, the glyph set at pack 19 index 1, and the tables at pack 20 indexes 0 and 3. 0x5000 is 20480,
// the resource number that fault texts name.
constexpr int kDecoration = 0xC00, kPickups = 0xC03, kPanels = 0xC04, kGlyphs = 0x4C01, kTable = 0x5000,
              kSpanishTable = 0x5003;

// The translation table: the game's 73 ids, the shown ones "Ab 1", the
// others empty.
std::vector<std::u16string> gameTexts() {
  // Ids the game does not show stay empty, so table length and empty-text checks see the game's
  // full id range.
  std::vector<std::u16string> texts(gamecontent::kTextCount);
  for (int id : gamecontent::usedTextIds()) texts[id] = u"Ab 1";
  return texts;
}

Bytes tableBytes(const std::vector<std::u16string>& texts) { return writeTranslationTable(texts); }

Bytes glyphBytes(const std::u16string& characters, Bytes& sheet) {
  std::set<char16_t> codes(characters.begin(), characters.end());
  // The std::set removes duplicates, and the digits, slash, space, hyphen and period are always
  // added on top of the requested characters.
  for (char16_t c : std::u16string(u"0123456789/ -.")) codes.insert(c);
  const auto& source = gamecontent::glyphSetSources().at(1);
  const gamecontent::BuiltGlyphSet built = gamecontent::buildGlyphSet(kGame / "fonts" / source.font, codes, 3, source.style);
  // The sheet image leaves through `sheet`, and the caller files it under the index that the glyph
  // options name.
  sheet = writePng(built.sheet);
  return writeSpriteSet(glyphFontSprites(built.font));
}

void addKit(CheckFolder& f, int anims, const std::string& rules) {
  // A kit's sprite set sits five ids after its animation set: kDecoration 0xC00 gives 0xC05,
  // kPickups 0xC08 and kPanels 0xC09. changeAnims relies on the same offset.
  const int sprites = anims + 5;
  const gamecontent::InterfaceKit& kit = gamecontent::interfaceKit(kGame, sprites);
  // Masking with ~0x3FF keeps the sprite set's pack and takes the kit's sheet number as the index,
  // matching the "sheet=" option written two lines below. Kits with equal sheet numbers write the
  // same id, and the later one wins.
  const int sheet = (sprites & ~0x3FF) | kit.sprites.sheet;
  f.entries[anims] = {anims, "anims", "sprites=" + std::to_string(sprites) + " check=" + rules, -1, writeAnimationSet(*kit.anims)};
  f.entries[sprites] = {sprites, "sprites", "sheet=" + std::to_string(kit.sprites.sheet), -1, writeSpriteSet(kit.sprites)};
  f.entries[sheet] = {sheet, "image", "", -3, writePng(kit.sheet)};
}

CheckFolder gameFolder() {
  CheckFolder f;
  // Neither pack's settings are empty or "split 2", so CheckFolder::write gives packs 3 and 19 the
  // file-table layout.
  f.packs = {{3, "split 1"}, {19, "split 1"}, {20, ""}};
  addKit(f, kDecoration, "interface-boxes,screen-anims");
  addKit(f, kPickups, "pickups");
  addKit(f, kPanels, "interface-boxes,screen-anims,results-frame");
  Bytes sheet;
  f.entries[kGlyphs] = {kGlyphs, "glyphs", "sheet=3 empty=32 check=charset", -1, glyphBytes(u"Ab?", sheet)};
  // 0x4C03 is pack 19 index 3, the "sheet=3" of the glyph set, and `sheet` was filled by
  // glyphBytes on the line above.
  f.entries[0x4C03] = {0x4C03, "image", "", -3, sheet};
  f.entries[kTable] = {kTable, "translation", "check=text-ids,text-fit", -1, tableBytes(gameTexts())};
  return f;
}

// The game's texts with text `id` replaced (every glyph of the menus' set
// is 6 pixels wide).
std::function<void(CheckFolder&)> withText(int id, std::u16string text) {
  // Captures id and text by value, because the lambda runs long after withText returns. It
  // rebuilds the whole table from gameTexts, so only text `id` differs.
  return [id, text](CheckFolder& f) {
    auto texts = gameTexts();
    texts[static_cast<size_t>(id)] = text;
    f.at(kTable).bytes = tableBytes(texts);
  };
}

// The kit's animation set, changed, written back.
void changeAnims(CheckFolder& f, int anims, const std::function<void(AnimationSet&)>& change) {
  // Starts from the kit's source set, not the folder's current bytes, so a second change to the
  // same id discards the first.
  AnimationSet set = *gamecontent::interfaceKit(kGame, anims + 5).anims;
  change(set);
  f.at(anims).bytes = writeAnimationSet(set);
}

struct RuleCase {
  // Used as the test's parameter name, so it must be a unique identifier.
  const char* name;
  std::function<void(CheckFolder&)> breakIt;
  // The resource that every reported fault must name.
  int id;
  // A substring that must appear somewhere in the joined fault texts.
  const char* fault;
};

// Makes gtest print a case by its name instead of the bytes of its members.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

const RuleCase kRuleCases[] = {
    {"BoxOfAnotherType", [](CheckFolder& f) { changeAnims(f, kPanels, [](AnimationSet& s) { s.frames[9].boxes[0].type = 2; }); },
     kPanels, "frame 9, box 0 has type 2; box i has type i here"},
    {"ReadBoxZeroSize",
     [](CheckFolder& f) { changeAnims(f, kPanels, [](AnimationSet& s) { s.frames[4].boxes[0].height = 0; }); }, kPanels,
     "frame 4, box 0 is zero-size, where the game reads its rectangle"},
    {"ReadBoxMissing", [](CheckFolder& f) { changeAnims(f, kPanels, [](AnimationSet& s) { s.frames[6].boxes.pop_back(); }); },
     kPanels, "frame 6 has no box 3, which the game reads"},
    {"UnusedBoxWithArea",
     [](CheckFolder& f) {
       // Box 1 is added as 10 x 10, matching the expected "10 x 10".
       changeAnims(f, kPanels, [](AnimationSet& s) { s.frames[4].boxes.push_back({0, 0, 10, 10, false, 1}); });
     },
     kPanels, "frame 4, box 1 is 10 x 10, where the game reads nothing"},
    {"ArrowBoxesMayHaveArea",  // optional boxes: either way is sound, so this breaks nothing else
     [](CheckFolder& f) {
       changeAnims(f, kDecoration, [](AnimationSet& s) {
         // Gives box 1 an area and makes box 5 zero-size. The expected text names box 5, so the
         // case passes whatever the checker says about box 1.
         s.frames[0].boxes[1] = {180, 0, 16, 16, false, 1};
         s.frames[0].boxes[5].height = 0;
       });
     },
     kDecoration, "frame 0, box 5 is zero-size"},
    {"ShownAnimationEndsWithoutASuccessor",
     [](CheckFolder& f) { changeAnims(f, kDecoration, [](AnimationSet& s) { s.animations[5].loops = 2; }); }, kDecoration,
     "animation 6, which a screen layer shows after animation 5 ends, is missing"},
    {"ShownAnimationMissing",
     [](CheckFolder& f) { changeAnims(f, kDecoration, [](AnimationSet& s) { s.animations.resize(3); }); }, kDecoration,
     "animation 5, which a screen layer shows, is missing"},
    {"GatheredPickupStillAnItem",
     [](CheckFolder& f) {
       // Retypes box 0 of the frame that step 1 of animation 3 shows, not frame 3 itself.
       changeAnims(f, kPickups, [](AnimationSet& s) { s.frames[s.animations[3].steps[1].frame].boxes[0].type = 4; });
     },
     kPickups, "of animation 3 (a gathered pick-up) has box 0 of type 4"},
    {"ResultsTitleOverTheRows",
     [](CheckFolder& f) {
       // Adds a copy of part 0's sprite with its other two fields set to -96 and 10.
       changeAnims(f, kPanels, [](AnimationSet& s) { s.frames[9].parts.push_back({s.frames[9].parts[0].sprite, -96, 10}); });
     },
     kPanels, "where the results list draws its rows before it"},
    {"TableShortOfTheGamesIds",
     [](CheckFolder& f) {
       auto texts = gameTexts();
       // Dropping the last text leaves 72, one short of the 73 ids 0 to 72.
       texts.pop_back();
       f.at(kTable).bytes = tableBytes(texts);
     },
     kTable, "holds 72 texts, where the game's text ids run 0 to 72"},
    {"ShownTextEmpty",
     [](CheckFolder& f) {
       auto texts = gameTexts();
       // Text 37 must be one of the ids gameTexts fills, or emptying it would change nothing.
       texts[37].clear();
       f.at(kTable).bytes = tableBytes(texts);
     },
     kTable, "text 37 is empty, where the game shows it"},
    // Texts against their places: 80-pixel answer buttons (72 inside their
    // borders), the results list's title between the banner's stars, the
    // award panel's text box, the question board's wrapped text.
    {"AnswerPastItsButton", withText(10, u"AbAbAbAbAbAbA"), kTable,
     "text 10 \"AbAbAbAbAbAbA\" in an answer button is 78 pixels wide, past the 72 it has"},
    {"ResultsListTitlePastTheStars", withText(19, u"AbAbAbAbAbAbAbAbAbAbAb"), kTable,
     "texts 18 and 19 \"Ab 1   5 - 5   AbAbAbAbAbAbAbAbAbAbAb\" in the results list's title is 222 pixels wide, past the 170"},
    {"AwardTextTallerThanItsPanelBox", withText(61, u"Ab\nAb\nAb\nAb\nAb\nAb\nAb\nAb\nAb\nAb"), kTable,
     "in an award panel's text takes 10 lines, 130 pixels, past the"},
    {"WordWiderThanAScrolledText", withText(57, std::u16string(31, u'A')), kTable,
     "in the help and about text: line 0 \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAA\" breaks a word that is wider than 178 pixels"},
    {"QuestionMarkAloneOnItsLine", withText(44, std::u16string(30, u'A') + u" ?"), kTable,
     "in the question board's text: line 1 \"?\" holds a mark alone"},
    {"WrappedLineStartsWithAMark", withText(44, std::u16string(30, u'A') + u" ?b"), kTable,
     "in the question board's text: line 1 \"?b\" starts with a mark"},
    // A Spanish table (0x5003) whose results title closes a question that
    // nothing opened.
    {"SpanishTitleWithoutItsOpeningMark",
     [](CheckFolder& f) {
       auto texts = gameTexts();
       texts[19] = u"Ab?";
       // A fresh entry at pack 20 index 3. In the title, text 18 "Ab 1" plus "   5 - 5   " is 15
       // characters, so the '?' of "Ab?" falls at character 17.
       f.entries[kSpanishTable] = {kSpanishTable, "translation", "check=text-ids,text-fit", -1, tableBytes(texts)};
     },
     kSpanishTable, "the results list's title (texts 18 and 19): U+003F at character 17 closes what no U+00BF opened"},
    {"GlyphMissingForATableCharacter",
     [](CheckFolder& f) {
       auto texts = gameTexts();
       // "z" is neither in "Ab?" nor in the digits and marks glyphBytes adds, so text 2 needs a
       // glyph the set lacks.
       texts[2] = u"z";
       f.at(kTable).bytes = tableBytes(texts);
     },
     kGlyphs, "has no glyph for U+007A, which text 2 of resource 20480 needs"},
    {"GlyphMissingForADigit",
     [](CheckFolder& f) {
       // A set of the texts' letters without the counter's characters.
       const auto& source = gamecontent::glyphSetSources().at(1);
       // Keeps letters and '1' but leaves out the hyphen and the other counter characters that
       // glyphBytes would add.
       const auto built = gamecontent::buildGlyphSet(kGame / "fonts" / source.font, {u'A', u'b', u' ', u'1', u'x', u'y', u'z'}, 3, source.style);
       f.at(kGlyphs).bytes = writeSpriteSet(glyphFontSprites(built.font));
       // The sheet image is replaced along with the sprite set so that the two still describe one
       // built set.
       f.at(0x4C03).bytes = writePng(built.sheet);
     },
     kGlyphs, "has no glyph for U+002D, which the counter and level names needs"},
};

class GameRule : public testing::TestWithParam<RuleCase> {};

std::string joined(const std::vector<ContentFault>& faults) {
  std::string all;
  for (const ContentFault& f : faults) all += f.text + "\n";
  return all;
}

TEST_P(GameRule, ReportsTheFaultUnderItsResource) {
  // Worked widths at 6 pixels a glyph: 13 characters give 78 > 72; the title's 15 + 22 characters
  // give 222 > 170; ten award lines of 13 pixels give 130; 31 'A's give 186 > 178.
  const RuleCase& c = GetParam();
  // Each case starts from a fresh folder and scratch, so no break carries over to another case.
  CheckFolder folder = gameFolder();
  c.breakIt(folder);
  ScratchFolder scratch;
  const std::vector<ContentFault> faults = folder.check(scratch.path());
  ASSERT_GE(faults.size(), 1u);
  // Every fault must carry the case's id, so a break that also upsets another resource fails the
  // case.
  for (const ContentFault& f : faults) EXPECT_EQ(f.id, c.id) << joined(faults);
  EXPECT_NE(joined(faults).find(c.fault), std::string::npos) << joined(faults);
}

INSTANTIATE_TEST_SUITE_P(BrokenGameSets, GameRule, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(GameRules, FindNoFaultInTheGamesSets) {
  ScratchFolder scratch;
  const std::vector<ContentFault> faults = gameFolder().check(scratch.path());
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A set checked for the interface rules that is not one of the game's
// interface sets is a fault of its own: the rules are the game's.
TEST(GameRules, NameOnlyTheGamesSets) {
  CheckFolder folder = gameFolder();
  // Asks for the interface-box rule on the pick-up set, which gameFolder checks only for
  // "pickups".
  folder.at(kPickups).options = "sprites=" + std::to_string(kPickups + 5) + " check=interface-boxes";
  ScratchFolder scratch;
  const std::vector<ContentFault> faults = folder.check(scratch.path());
  // Exactly one fault: the refusal itself, with no rule results for the set.
  ASSERT_EQ(faults.size(), 1u) << joined(faults);
  EXPECT_NE(faults[0].text.find("is not one of the game's interface sets"), std::string::npos);
}

}  // namespace game_rules_test
}  // namespace contentcheck
