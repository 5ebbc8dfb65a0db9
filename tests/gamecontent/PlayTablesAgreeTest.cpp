// The content's play tables against the play scene's own values: the
// content builds the play packs and checks the levels from its tables
// (PlayTables.h, PlayArt.h), the play scene reads the same sets and
// numbers from its own constants, so a value changed on one side alone
// fails here.

#include <gtest/gtest.h>

#include <iterator>

#include "GameIds.h"
#include "PlayArt.h"
#include "PlayTables.h"
#include "VMTestEnv.h"
#include "scene_maingame_InGame.h"
#include "scene_maingame_InGameBarrier.h"
#include "scene_maingame_InGameObject.h"
#include "scene_menu_MenuScene.h"

namespace {

using scene::maingame::InGame;
using scene::maingame::InGameBarrier;
using scene::maingame::InGameObject;
using scene::menu::MenuScene;

TEST(PlayTablesAgree, LevelCoordinatesAndTheFirstLevel) {
  EXPECT_EQ(playtables::kLevelBase, gameids::kFirstLevel);
  EXPECT_EQ(playtables::kTiers, InGame::kTiers);
  EXPECT_EQ(playtables::kTiers, MenuScene::kTiers);
  EXPECT_EQ(playtables::kGroups, MenuScene::kGroups);
  EXPECT_EQ(playtables::kStages, MenuScene::kStages);
}

TEST(PlayTablesAgree, EachTiersRunnersAndLifeIconsAreThePlaySceneSets) {
  for (int t = 0; t < playtables::kTiers; ++t) {
    SCOPED_TRACE("tier " + std::to_string(t));
    const playtables::TierSets& s = playtables::kTierSets[t];
    EXPECT_EQ(s.spritesA, InGame::kObjectAGobs[t]);
    EXPECT_EQ(s.animsA, InGame::kObjectAAnims[t]);
    EXPECT_EQ(s.spritesB, InGame::kObjectBGobs[t]);
    EXPECT_EQ(s.animsB, InGame::kObjectBAnims[t]);
    EXPECT_EQ(s.lifeSprites, InGame::kIconGobs[t]);
    EXPECT_EQ(s.lifeAnims, InGame::kIconAnims[t]);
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
