// Each runner's controls in its own view (jme_content_check's play-level
// rule): the play scene shows each lane in a view as high as the lane, at
// most half the screen, while the HUD hangs each runner's control frame
// from the screen's middle. Copies of the game's content with two of its
// levels made lower than 20 rows are built and checked: the checker names
// the bare strip under the views and each control outside its runner's
// view, with the level, and gives no line for the other levels, all of
// full height.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CheckFolder.h"
#include "ViewControlsRule.h"

namespace contentcheck {
namespace view_controls_check_test {

namespace fs = std::filesystem;

fs::path levelFile(const fs::path& game, int level) {
  return game / "levels" / ((level < 10 ? "level-0" : "level-") + std::to_string(level) + ".txt");
}

// Makes the level's map `rows` high (the same columns). Its barriers (the
// spikes over its ledges, 5 cells up, above a short lane's view, which the
// sight rule names) are left out.
void shorten(const fs::path& game, int level, int rows) {
  std::istringstream in(readText(levelFile(game, level)));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("barrier ", 0) == 0) continue;
    if (line.rfind("size ", 0) == 0) line = line.substr(0, line.rfind(' ') + 1) + std::to_string(rows);
    text += line + "\n";
  }
  writeText(levelFile(game, level), text);
}

// The lines of `output` that name a resource and contain `part`.
std::set<std::string> linesWith(const std::string& output, const std::string& part) {
  std::set<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("resource ", 0) == 0 && line.find(part) != std::string::npos) found.insert(line);
  }
  return found;
}

// The HUD's built art: runner A's arrows (18 pixels high) at y 298, its
// touch boxes over the screen's lower half; runner B's arrows at y 140,
// its boxes over the upper half.
const std::string k23 = "resource 2055 (pack 2, index 7): level 2-3, ";
const std::string k43 = "resource 2065 (pack 2, index 17): level 4-3, ";

// 2-3 at 14 rows: views of 112 pixels, the upper at y 0, the lower at y
// 112; 4-3 at 18 rows: views of 144 pixels, the lower at y 144. Each
// control wholly outside its view lies outside it, one partly in it
// reaches outside.
const std::vector<std::string> kShortMapLines = {
    k23 + "the views are 112 pixels high and leave rows 224 to 319 of the screen unpainted",
    k23 + "runner A: its arrows at every tier (y 298 to 315) lie outside its view (the lower, y 112 to 223)",
    k23 + "runner A: its jump box at every tier (y 160 to 319) reaches outside its view (the lower, y 112 to 223)",
    k23 + "runner A: its drop box at every tier (y 160 to 319) reaches outside its view (the lower, y 112 to 223)",
    k23 + "runner B: its arrows at every tier (y 140 to 157) lie outside its view (the upper, y 0 to 111)",
    k23 + "runner B: its jump box at every tier (y 0 to 159) reaches outside its view (the upper, y 0 to 111)",
    k23 + "runner B: its drop box at every tier (y 0 to 159) reaches outside its view (the upper, y 0 to 111)",
    k43 + "the views are 144 pixels high and leave rows 288 to 319 of the screen unpainted",
    k43 + "runner A: its arrows at every tier (y 298 to 315) lie outside its view (the lower, y 144 to 287)",
    k43 + "runner A: its jump box at every tier (y 160 to 319) reaches outside its view (the lower, y 144 to 287)",
    k43 + "runner A: its drop box at every tier (y 160 to 319) reaches outside its view (the lower, y 144 to 287)",
    k43 + "runner B: its arrows at every tier (y 140 to 157) reach outside its view (the upper, y 0 to 143)",
    k43 + "runner B: its jump box at every tier (y 0 to 159) reaches outside its view (the upper, y 0 to 143)",
    k43 + "runner B: its drop box at every tier (y 0 to 159) reaches outside its view (the upper, y 0 to 143)",
};

TEST(ViewControlsCheck, AShortMapIsNamedWithItsBareStripAndEachControlOutsideItsRunnersView) {
  ScratchFolder scratch;
  std::string output;
  const auto spoil = [](const fs::path& game) {
    shorten(game, 7, 14);
    shorten(game, 17, 18);
  };
  EXPECT_EQ(checkSpoiledGame(scratch.path(), spoil, output), 1) << output;
  // Every line: the other 23 levels, of full height, give none.
  EXPECT_EQ(linesWith(output, ""), std::set<std::string>(kShortMapLines.begin(), kShortMapLines.end())) << output;
}

// Without the HUD's animation set the controls cannot be measured: the
// short map says so, besides its bare strip; the levels of full height,
// the views the HUD is laid out for, give no such line.
TEST(ViewControlsCheck, WithoutTheHudsSetsAShortMapSaysItsControlsCannotBeMeasured) {
  ScratchFolder scratch;
  std::string output;
  const auto spoil = [](const fs::path& game) {
    shorten(game, 7, 14);
    std::istringstream in(readText(game / "manifest.txt"));
    std::string text;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("0xC02 ", 0) != 0) text += line + "\n";
    }
    writeText(game / "manifest.txt", text);
  };
  EXPECT_EQ(checkSpoiledGame(scratch.path(), spoil, output), 1) << output;
  EXPECT_EQ(linesWith(output, "control"),
            std::set<std::string>{k23 + "the HUD's control sets are missing or do not decode: the controls cannot be "
                                        "set against the views"})
      << output;
  EXPECT_EQ(linesWith(output, "unpainted"), std::set<std::string>{kShortMapLines[0]}) << output;
}

// The game's controls never lie above their views: rows against a view of
// rows 100 to 199, from each side, each edge met exactly and passed by
// one row.
TEST(ViewControlsCheck, RowsLieInsideAViewPartlyOrOutsideIt) {
  using content::check::Placement;
  const struct {
    int top, bottom;
    Placement where;
  } cases[] = {
      {100, 200, Placement::kInside}, {120, 150, Placement::kInside},  {40, 100, Placement::kOutside},
      {200, 230, Placement::kOutside}, {90, 110, Placement::kPartly},  {190, 210, Placement::kPartly},
      {50, 250, Placement::kPartly},
      // One row past each edge: ending a row below the view, starting a
      // row above it, and touching its top or bottom row.
      {150, 201, Placement::kPartly}, {99, 150, Placement::kPartly},   {40, 101, Placement::kPartly},
      {199, 230, Placement::kPartly},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(content::check::placement(c.top, c.bottom, 100, 200), c.where) << c.top << " to " << c.bottom;
  }
}

// A control is named once per box it takes, with the tiers it takes it
// at; another runner's, another control's or an empty box is not added to it.
TEST(ViewControlsCheck, EachControlIsGroupedByItsBoxOverTheTiers) {
  using content::check::PixelBox;
  const PixelBox low{0, 160, 120, 160}, high{0, 0, 120, 160};
  std::vector<content::check::ControlBox> controls;
  const struct {
    int runner;
    const char* what;
    std::optional<PixelBox> box;
    int tier;
  } adds[] = {
      {0, "jump box", low, 0},  {0, "jump box", low, 1},  {0, "jump box", high, 2}, {0, "jump box", low, 3},
      {0, "drop box", low, 0},  {1, "jump box", low, 0},  {1, "jump box", std::nullopt, 1},
  };
  for (const auto& a : adds) content::check::addControl(controls, a.runner, false, a.what, a.box, a.tier);
  ASSERT_EQ(controls.size(), 4u);
  const struct {
    int runner;
    const char* what;
    PixelBox box;
    std::vector<int> tiers;
  } expected[] = {
      {0, "jump box", low, {0, 1, 3}},
      {0, "jump box", high, {2}},
      {0, "drop box", low, {0}},
      {1, "jump box", low, {0}},
  };
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i].runner, expected[i].runner) << i;
    EXPECT_EQ(controls[i].what, expected[i].what) << i;
    EXPECT_EQ(controls[i].box, expected[i].box) << i;
    EXPECT_EQ(controls[i].tiers, expected[i].tiers) << i;
  }
}

TEST(ViewControlsCheck, TiersAreNamedAsAList) {
  const struct {
    std::vector<int> tiers;
    const char* text;
  } cases[] = {
      {{0, 1, 2, 3, 4}, "every tier"},
      {{2}, "tier 2"},
      {{0, 3}, "tiers 0 and 3"},
      {{0, 1, 3}, "tiers 0, 1 and 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(content::check::tiersText(c.tiers), c.text);
}

}  // namespace view_controls_check_test
}  // namespace contentcheck
