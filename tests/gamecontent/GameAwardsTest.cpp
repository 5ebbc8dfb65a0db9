// The whole game played by its solutions: every level of every tier,
// played by the game's own objects from the solution beside its source and
// finished through the game's controller as the results tally finishes it,
// leaves every award earned, every grade three stars and nothing locked.

#include <gtest/gtest.h>

#include "GameRules.h"
#include "SharedLevelPlay.h"
#include "PlayTables.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_maingame_InGameObject.h"
#include "scene_menu_MenuScene.h"

namespace gamecontenttest {
namespace {

using main::Game;
using scene::menu::MenuScene;

TEST(GameAwards, EveryLevelOfEveryTierPlayedByItsSolutionEarnsEveryAward) {
  LevelPlay& play = sharedPlay();
  Game::resetUnlocks();
  Game::resetProgress();
  Game::resetBest();
  for (int tier = 0; tier < gamerules::kTiers; ++tier) {
    for (int group = 0; group < playtables::kGroups; ++group) {
      for (int stage = 0; stage < playtables::kStages; ++stage) {
        const int n = group * playtables::kStages + stage;
        SCOPED_TRACE("tier " + std::to_string(tier) + ", level " + std::to_string(n));
        const PlayRun run = play.play(n, tier, gamecontent::readSolution(gamecontent::solutionPath(kGame, n)));
        ASSERT_TRUE(run.completed);
        Game::tier = tier;
        Game::group = group;
        Game::stage = stage;
        scene::maingame::InGameObject::gathered = run.gathered;
        VMPtr<main::Main>(main::Main::instance)->levelFinished();
      }
    }
  }
  VMPtr<VMArray<int8_t>> progress = Game::progressFlags, unlocks = Game::unlockFlags;
  for (int award = 0; award < gamerules::kFlaggedAwards; ++award) {
    EXPECT_NE(progress->at(gamerules::awardFlagIndex(award)), 0) << "award " << award;
  }
  // The gallery shows no lock: each box's award is earned.
  for (int box = 0; box < gamerules::kFlaggedAwards; ++box) {
    EXPECT_NE(progress->at(gamerules::awardFlagIndex(MenuScene::kAwardOrder[box])), 0) << "gallery box " << box;
  }
  VMPtr<VMArray<int32_t>> best = Game::bestGrades;
  for (int tier = 0; tier < gamerules::kTiers; ++tier) {
    EXPECT_NE(unlocks->at(tier), 0) << "tier " << tier;
    for (int group = 0; group < playtables::kGroups; ++group) {
      for (int stage = 0; stage < playtables::kStages; ++stage) {
        EXPECT_NE(unlocks->at(gamerules::unlockIndex(group, stage)), 0) << "group " << group << ", stage " << stage;
        EXPECT_EQ(best->at(gamerules::bestIndex(tier, group, stage)), 3)
            << "tier " << tier << ", group " << group << ", stage " << stage;
      }
    }
  }
}

}  // namespace
}  // namespace gamecontenttest
