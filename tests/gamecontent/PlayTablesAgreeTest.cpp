// The content's play tables against the game's rules (GameRules.h), ids
// (GameIds.h) and the play scene's own values: the content builds the play
// packs and checks the levels from its tables (PlayTables.h, PlayArt.h),
// the game reads the same sets and numbers from its own constants, so a
// value changed on one side alone fails here.

#include <gtest/gtest.h>

#include <iterator>

#include "GameIds.h"
#include "GameRules.h"
#include "LevelPlay.h"
#include "PlayArt.h"
#include "PlayTables.h"
#include "VMTestEnv.h"
#include "scene_maingame_InGame.h"
#include "scene_maingame_InGameBarrier.h"
#include "scene_maingame_InGameObject.h"

namespace {

using scene::maingame::InGame;
using scene::maingame::InGameBarrier;
using scene::maingame::InGameObject;

// The content's grid, level count and far picture size against the game's
// rules, and its per-tier sets against the game's ids.
TEST(PlayTablesAgree, TheLevelGridAndGameAreaAreTheGameRules) {
  EXPECT_EQ(playtables::kLevelBase, gameids::kFirstLevel);
  EXPECT_EQ(playtables::kTiers, gamerules::kTiers);
  EXPECT_EQ(playtables::kGroups, gamerules::kGroups);
  EXPECT_EQ(playtables::kStages, gamerules::kStages);
  EXPECT_EQ(content::check::kLevels, gamerules::kLevelsPerTier);
  EXPECT_EQ(playtables::kFarWidth, gamerules::kGameWidth);
  EXPECT_EQ(playtables::kFarHeight, gamerules::kGameHeight);
  EXPECT_EQ(playtables::kTierSets.size(), static_cast<size_t>(gamerules::kTiers));
  EXPECT_EQ(playtables::kFarByGroup.size(), static_cast<size_t>(gamerules::kGroups));
}

TEST(PlayTablesAgree, EachTiersRunnersLifeIconsAndClosingPicturesAreTheGameIds) {
  for (int t = 0; t < playtables::kTiers; ++t) {
    SCOPED_TRACE("tier " + std::to_string(t));
    const playtables::TierSets& s = playtables::kTierSets[t];
    EXPECT_EQ(s.spritesA, gameids::kRunnerSprites[0][t]);
    EXPECT_EQ(s.animsA, gameids::kRunnerAnims[0][t]);
    EXPECT_EQ(s.spritesB, gameids::kRunnerSprites[1][t]);
    EXPECT_EQ(s.animsB, gameids::kRunnerAnims[1][t]);
    EXPECT_EQ(s.lifeSprites, gameids::kLifeIconSprites[t]);
    EXPECT_EQ(s.lifeAnims, gameids::kLifeIconAnims[t]);
    EXPECT_EQ(s.closingA, gameids::kClosingPictures[0][t]);
    EXPECT_EQ(s.closingB, gameids::kClosingPictures[1][t]);
  }
}

// Groups 0 to 3 have a far picture; the last one's far layer is black.
TEST(PlayTablesAgree, EachGroupsFarLayerIsThePlaySceneOne) {
  ASSERT_EQ(std::size(InGame::kFarImages), static_cast<size_t>(playtables::kGroups - 1));
  for (int g = 0; g < playtables::kGroups - 1; ++g) EXPECT_EQ(playtables::kFarByGroup[g], InGame::kFarImages[g]) << g;
  EXPECT_EQ(playtables::kFarByGroup[playtables::kGroups - 1], 0);
}

TEST(PlayTablesAgree, EachRecordTypesSetsAreThePlaySceneOnes) {
  VMTestEnv::start();
  InGame::_VM_clinitCheck();
  VMPtr<VMArray<int32_t>> sprites = InGame::gobIdsByKind, anims = InGame::animIdsByKind;
  ASSERT_EQ(static_cast<size_t>(InGame::kRecordTypes), playtables::kSpritesByType.size());
  ASSERT_EQ(sprites->length, InGame::kRecordTypes);
  ASSERT_EQ(anims->length, InGame::kRecordTypes);
  for (int type = 0; type < InGame::kRecordTypes; ++type) {
    EXPECT_EQ(playtables::kSpritesByType[type], sprites->at(type)) << "type " << type;
    EXPECT_EQ(playtables::kAnimsByType[type], anims->at(type)) << "type " << type;
  }
}

TEST(PlayTablesAgree, RecordModesChildrenAndRunnerAnimationsAreThePlaySceneNumbers) {
  EXPECT_EQ(playtables::kPlatform, InGameObject::kPlatform);
  EXPECT_EQ(playtables::kSolid, InGameObject::kSolid);
  EXPECT_EQ(playtables::kDeadly, InGameObject::kDeadly);
  EXPECT_EQ(playtables::kChildren, InGameBarrier::kChildren);
  const std::pair<int, int> animations[] = {
      {gamecontent::kWalk, InGameObject::kWalk},         {gamecontent::kWalkHurt, InGameObject::kWalkHurt},
      {gamecontent::kJump, InGameObject::kJump},         {gamecontent::kJumpHurt, InGameObject::kJumpHurt},
      {gamecontent::kFall, InGameObject::kFall},         {gamecontent::kFallHurt, InGameObject::kFallHurt},
      {gamecontent::kAction, InGameObject::kAction},     {gamecontent::kDying, InGameObject::kDie},
      {gamecontent::kDeadFall, InGameObject::kDeadFall}, {gamecontent::kKnockedOut, InGameObject::kKnockedOut},
  };
  for (const auto& [content, scene] : animations) EXPECT_EQ(content, scene);
  EXPECT_EQ(gamecontent::kRunnerAnimations, InGameObject::kKnockedOut + 1);
}

}  // namespace
