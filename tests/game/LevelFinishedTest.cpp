// The end of a level: grade, completion and tier flags, unlocks and the
// codes of what was earned, with the bytes on disk.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GameEnv.h"
#include "GameRules.h"
#include "scene_maingame_InGameObject.h"

namespace level_finished_test {

using gametest::GameEnv;
using main::Game;
using main::Main;

namespace {

// Each case finishes one level. It gives the tier, group and stage played and the gathered count.
// It expects the award codes that levelFinished returns after its count slot, and the best grade
// at the level's index afterwards. It also says whether the best and progress records should
// differ on disk from the bytes captured just before the call.
struct Case {
  const char* name;
  int32_t tier, group, stage, gathered;
  // Changes the arrays in memory only before the call (the stores on disk
  // stay fresh, so a store that is not saved keeps its fresh bytes).
  std::function<void()> before;
  std::vector<int32_t> codes;
  // For example, 14 items gives 2 and 15 gives 3, while a stored 3 stays 3 after a 5-item finish.
  int32_t bestAfter;
  bool bestSaved, progressSaved;
};

// Sets the bytes from `from` up to but not including from + n to 1, so setFlags(f, 0, 24) sets
// bytes 0 to 23.
void setFlags(VMArray<int8_t>* flags, int32_t from, int32_t n) {
  for (int32_t i = from; i < from + n; ++i) flags->at(i) = 1;
}

TEST(LevelFinished, GradesFlagsUnlocksAndCodes) {
  // Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
  const std::vector<Case> cases = {
      {"14 items: grade 2, next stage", 0, 0, 0, 14, [] {}, {}, 2, true, true},
      {"15 items: grade 3", 1, 2, 3, 15, [] {}, {}, 3, true, true},
      {"a lower grade is not saved", 0, 0, 1, 5, [] { Game::bestGrades->at(1) = 3; }, {}, 3, false, true},
      {"a replay saves unlocks only", 0, 0, 1, 0,
       [] { Game::progressFlags->at(1) = 1; }, {}, 0, false, false},
      {"last stage of group 0", 0, 0, 4, 10, [] {}, {13, 18}, 2, true, true},
      {"last stage of group 4", 0, 4, 4, 10, [] {}, {}, 2, true, true},
      {"a finished tier", 0, 4, 4, 0, [] { setFlags(Game::progressFlags.get(), 0, 24); }, {0}, 0, false, true},
      {"all tiers", 4, 4, 4, 0,
       [] {
         // This case sets bytes 100 to 123 and 250 to 253 and expects the codes 5 and 4 in that
         // order.
         setFlags(Game::progressFlags.get(), 100, 24);
         setFlags(Game::progressFlags.get(), 250, 4);
       },
       {5, 4}, 0, false, true},
      {"tier bytes behind full tiers", 0, 4, 4, 15,
       [] {
         // Every byte from 0 to 249 is set, and then two are cleared. The call sets byte 24 back,
         // and the case expects twelve codes.
         setFlags(Game::progressFlags.get(), 0, 250);
         Game::progressFlags->at(24) = 0;  // the level played now
         Game::progressFlags->at(149) = 0;
       },
       {11, 5, 10, 4, 9, 3, 8, 2, 7, 1, 6, 0}, 3, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameEnv env;
    VMPtr<Main> m = env.makeMain();
    Game::tier = k.tier;
    Game::group = k.group;
    Game::stage = k.stage;
    // Runs after Main and the level's place are set but before the fresh records are read, so its
    // changes live in memory only.
    k.before();
    const pack_fixtures::Bytes freshBest = env.record(gamerules::kBestRecord);
    const pack_fixtures::Bytes freshProgress = env.record(gamerules::kProgressRecord);
    // The class's static set-up is run before `gathered` is written, so it comes first rather than
    // after the assignment.
    scene::maingame::InGameObject::_VM_clinitCheck();
    scene::maingame::InGameObject::gathered = k.gathered;
    VMPtr<VMArray<int32_t>> result = m->levelFinished();
    ASSERT_EQ(result->length, Main::kResultLength);
    // Slot 0 counts the codes, slots 1 to n hold them, and every later slot up to kResultLength
    // must be -1.
    ASSERT_EQ(result->at(0), static_cast<int32_t>(k.codes.size()));
    for (size_t i = 0; i < k.codes.size(); ++i) EXPECT_EQ(result->at(static_cast<int32_t>(i) + 1), k.codes[i]) << i;
    for (int32_t i = static_cast<int32_t>(k.codes.size()) + 1; i < Main::kResultLength; ++i) EXPECT_EQ(result->at(i), -1) << i;

    const int32_t b = gamerules::bestIndex(k.tier, k.group, k.stage);
    const int32_t p = gamerules::progressIndex(k.tier, k.group, k.stage);
    EXPECT_EQ(Game::bestGrades->at(b), k.bestAfter);
    EXPECT_EQ(env.record(gamerules::kBestRecord) != freshBest, k.bestSaved);
    EXPECT_EQ(env.record(gamerules::kProgressRecord) != freshProgress, k.progressSaved);
    // Finishing always sets the level's progress flag. The perfect flag, kPerfectFlags further on,
    // is set only when the gathered count reaches kItemsPerLevel.
    EXPECT_EQ(Game::progressFlags->at(p), 1);
    EXPECT_EQ(Game::progressFlags->at(p + gamerules::kPerfectFlags), k.gathered >= gamerules::kItemsPerLevel ? 1 : 0);
    // Store 0 always holds the unlocks in memory.
    const pack_fixtures::Bytes unlocks = env.record(gamerules::kUnlockRecord);
    ASSERT_EQ(unlocks.size(), static_cast<size_t>(gamerules::kUnlockBytes));
    for (int32_t i = 0; i < gamerules::kUnlockCount; ++i) EXPECT_EQ(unlocks[i], Game::unlockFlags->at(i)) << i;
    // A stage before the last unlocks the next stage of the same group.
    if (k.stage < 4) {
      EXPECT_EQ(Game::unlockFlags->at(gamerules::unlockIndex(k.group, k.stage + 1)), 1);
    }
    // Finishing the last stage of group 4 leaves only unlock byte 0 and the first level of group 0
    // set; every other unlock is cleared.
    if (k.stage == 4 && k.group == 4) {
      for (int32_t i = 0; i < gamerules::kUnlockCount; ++i) {
        EXPECT_EQ(Game::unlockFlags->at(i), i == 0 || i == gamerules::unlockIndex(0, 0) ? 1 : 0) << i;
      }
    }
    // The flags are compared to the record only when it was saved, since an unsaved record still
    // holds its fresh bytes.
    if (k.progressSaved) {
      const pack_fixtures::Bytes progress = env.record(gamerules::kProgressRecord);
      for (int32_t i = 0; i < gamerules::kProgressCount; ++i) EXPECT_EQ(progress[i], Game::progressFlags->at(i)) << i;
    }
  }
}

}  // namespace

}  // namespace level_finished_test
