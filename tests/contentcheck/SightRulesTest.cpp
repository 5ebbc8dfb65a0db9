// The sight and scenery parts of the play-level rule on levels the level
// sources cannot make (HazardSightRule.h, LandscapeRule.h): decoded levels
// built here, judged on the sets of the game's content built once into a
// scratch folder. A deadly zone out of sight, a barrier below its lane's
// view (a lane higher than a view, past the 20 rows the play-level rule
// lets through) and one past the map's left end; a top bar that cannot be
// measured (the HUD's pack removed); and a map of an odd row count, whose
// lanes both rules take as the game does (rows * 16 / 2 pixels).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CheckFolder.h"
#include "DeviceProfile.h"
#include "HazardSightRule.h"
#include "HudLayout.h"
#include "LandscapeRule.h"
#include "PackFiles.h"
#include "PlayTables.h"
#include "VMTestEnv.h"
#include "tq_Resources.h"

namespace contentcheck {
namespace sight_rules_test {

namespace fs = std::filesystem;
using content::check::DecodedLevel;
using content::check::LevelRecord;

// Level 1-3, on group 1's terrain (pack 11): barriers of type 7 by look
// (0 spikes, 16 pixels wide and high; 1 a hedgehog; 2 a bat) and kind (6
// stays, 3 walks, 2 and 5 throw, as the game's levels give them),
// landscape pieces of type 8 (variant 0 a flower, one column). Group 4's
// terrain (pack 14, barrier type 14) has the bird (look 4, kind 4).
constexpr int kLevel = playtables::kLevelBase + 2;
constexpr int kBarrierType = 7, kLandscapeType = 8, kMountainBarrierType = 14;
constexpr int kCell = playtables::kCell;

LevelRecord barrier(int look, int kind, int x, int y, int type = kBarrierType) {
  return {type, x, y, {static_cast<uint32_t>(look), 0, 0, static_cast<uint32_t>(kind), 0, 0, 0, 0}};
}
LevelRecord spikes(int x, int y) { return barrier(0, 6, x, y); }
LevelRecord hedgehog(int x, int y) { return barrier(1, 3, x, y); }
LevelRecord deadlyZone(int column, int y, int columns, int units) {
  return {playtables::kScaledType,
          column * kCell,
          y,
          {static_cast<uint32_t>(columns), static_cast<uint32_t>(units), playtables::kDeadly}};
}
LevelRecord flower(int column, int y) { return {kLandscapeType, column * kCell, y, {0, 0}}; }

DecodedLevel level(int rows, std::vector<LevelRecord> records) {
  DecodedLevel d;
  d.header = d.map = d.entities = true;
  d.height = rows;
  d.width = 40;
  d.records = std::move(records);
  return d;
}

// The game's content built once: in "full", and in "no-hud" without the
// HUD's pack (its top bar's sets).
class SightRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchFolder;
    const fs::path full = scratch_->path() / "full" / "rsc", noHud = scratch_->path() / "no-hud" / "rsc";
    std::string output;
    const fs::path manifest = fs::path(JME_SOURCE_DIR) / "tools/content/game/manifest.txt";
    ASSERT_EQ(runContentTool({"build", manifest.string(), full.string()}, output), 0) << output;
    fs::create_directories(noHud.parent_path());
    fs::copy(full, noHud, fs::copy_options::recursive);
    ASSERT_EQ(hudlayout::kPanelSprites >> 10, hudlayout::kHudSprites >> 10);
    ASSERT_TRUE(fs::remove(noHud / content::packFileName(hudlayout::kPanelSprites >> 10)));
    ready_ = true;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(ready_) << "the game's content did not build"; }
  void TearDown() override { tq::Resources::closePack(); }

  // The engine's resources from the folder `name` of the scratch folder.
  static void use(const char* name) {
    VMTestEnv::start();
    DeviceProfile::instance().setProgramDirectory((scratch_->path() / name).string());
    tq::Resources::closePack();
  }

  static ScratchFolder* scratch_;
  static bool ready_;
};
ScratchFolder* SightRules::scratch_ = nullptr;
bool SightRules::ready_ = false;

// A full-height map's lanes are 160 pixels, each its view's height; the
// top bar reaches 24 pixels down lane b's view.
TEST_F(SightRules, HazardsOutOfSightThatNoSourceCanPlaceAreNamed) {
  use("full");
  struct Case {
    const char* what;
    int rows;
    LevelRecord record;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a deadly zone under the top bar", 20, deadlyZone(10, 170, 2, 1),
       {"level 1-3, lane b: a deadly zone at columns 10 to 11 reaches 14 pixels under the top bar (24 pixels high)"}},
      {"... one pixel under it", 20, deadlyZone(10, 183, 2, 1),
       {"level 1-3, lane b: a deadly zone at columns 10 to 11 reaches 1 pixel under the top bar (24 pixels high)"}},
      {"... just clear of it", 20, deadlyZone(10, 184, 2, 1), {}},
      {"a deadly zone hanging out of lane a's view", 20, deadlyZone(20, 150, 3, 5),
       {"level 1-3, lane a: a deadly zone at columns 20 to 22 reaches 5 pixels below its lane's view"}},
      {"... flush with its bottom", 20, deadlyZone(20, 145, 3, 5), {}},
      {"spikes low in a lane higher than its view (22 rows: 176 pixels)", 22, spikes(30 * kCell, 170),
       {"level 1-3, lane a: spikes at column 30 reach 10 pixels below its lane's view"}},
      {"... flush with the view's bottom", 22, spikes(30 * kCell, 160), {}},
      {"spikes over the map's left end", 20, spikes(-4, 100),
       {"level 1-3, lane a: spikes at column -1 reach 4 pixels past the map's left end"}},
      {"... at its first column", 20, spikes(0, 100), {}},
      // Each kind named as the docs name it.
      {"a hedgehog", 20, hedgehog(-4, 100),
       {"level 1-3, lane a: a walker at column -1 reaches 4 pixels past the map's left end"}},
      {"a bat that throws its own sets", 20, barrier(2, 2, -4, 100),
       {"level 1-3, lane a: a thrower at column -1 reaches 4 pixels past the map's left end"}},
      {"a bird", 20, barrier(4, 4, -4, 100, kMountainBarrierType),
       {"level 1-3, lane a: a flyer at column -1 reaches 4 pixels past the map's left end"}},
  };
  for (const Case& c : cases) {
    content::check::HazardSightRule rule;
    EXPECT_EQ(rule.problems(kLevel, level(c.rows, {c.record})), c.lines) << c.what;
  }
}

// Without the top bar's sets lane b's hazards in view cannot be judged:
// one line says so, and the hazards out of their views, before and after
// them, are still named.
TEST_F(SightRules, AnUnmeasuredTopBarIsOneLineAndTheLevelsOtherFaultsStay) {
  use("no-hud");
  content::check::HazardSightRule rule;
  const DecodedLevel d =
      level(20, {spikes(5 * kCell, 300), spikes(-4, 100), deadlyZone(10, 310, 2, 1), spikes(40 * kCell - 8, 300)});
  const std::vector<std::string> expected = {
      "level 1-3, the top bar's sets are missing or do not decode: its hazards of lane b cannot be measured",
      "level 1-3, lane a: spikes at column -1 reach 4 pixels past the map's left end",
      "level 1-3, lane b: spikes at column 39 reach 8 pixels past the map's right end",
  };
  EXPECT_EQ(rule.problems(kLevel, d), expected);
}

// A map of 15 rows: lane a is pixels 0 to 119 (its ground 88 to 119), lane
// b 120 to 239 (its ground the map's last two rows, 208 to 239). A gap's
// deadly zone in lane a's last half row, a walker standing on each lane's
// ground, and a flower over each: the scenery rule finds each hazard in
// the lane the sight rule names for it.
TEST_F(SightRules, BothRulesTakeTheGamesLanesOfAnOddRowCount) {
  use("full");
  const DecodedLevel d = level(15, {
                                       deadlyZone(4, 112, 2, 4),
                                       flower(4, 88),
                                       hedgehog(12 * kCell, 88),
                                       flower(12, 88),
                                       hedgehog(20 * kCell, 208),
                                       flower(20, 208),
                                   });
  const std::vector<std::string> scenery = {
      "level 1-3, lane a: landscape 0 at column 4 covers a gap at columns 4 to 5",
      "level 1-3, lane a: landscape 0 at column 12 covers a walker at column 12",
      "level 1-3, lane b: landscape 0 at column 20 covers a walker at column 20",
  };
  EXPECT_EQ(content::check::landscapeProblems(kLevel, d), scenery);
  content::check::HazardSightRule rule;
  const std::vector<std::string> sight = {
      "level 1-3, lane a: a deadly zone at columns 4 to 5 reaches 4 pixels below its lane's view"};
  EXPECT_EQ(rule.problems(kLevel, d), sight);
}

// Scenery stands on the ground: a deadly zone up in the air (lane a's
// ground is pixels 128 to 159 of a full-height map) is no hazard for a
// flower under it; spikes on the ground are, both the deadly zone and the
// barrier, named as the sight rule names it.
TEST_F(SightRules, TheSceneryRuleTakesTheHazardsOnTheGround) {
  use("full");
  const DecodedLevel d = level(20, {deadlyZone(4, 40, 2, 1), flower(4, 128), deadlyZone(12, 113, 2, 5), flower(13, 128),
                                    spikes(20 * kCell, 128), flower(20, 128)});
  const std::vector<std::string> scenery = {
      "level 1-3, lane a: landscape 0 at column 13 covers a deadly zone at columns 12 to 13",
      "level 1-3, lane a: landscape 0 at column 20 covers spikes at column 20",
  };
  EXPECT_EQ(content::check::landscapeProblems(kLevel, d), scenery);
}

}  // namespace sight_rules_test
}  // namespace contentcheck
