#pragma once

// The game's rules, named once: the level grid, the game area, grades,
// the saved-progress records and their layout, the award codes. Plain
// constants with no dependence on the VM, so that the game's content tools,
// its tests, the game driver and the fuzz seeds use the same names.

#include <cstdint>

namespace gamerules {

// The level grid: five tiers of five groups of five stages.
constexpr int32_t kTiers = 5;
constexpr int32_t kGroups = 5;
constexpr int32_t kStages = 5;
constexpr int32_t kLevelsPerTier = kGroups * kStages;

// The game area, centred on the canvas.
constexpr int32_t kGameWidth = 240;
constexpr int32_t kGameHeight = 320;

// Grades: one grade point per kItemsPerGrade items gathered, at most
// kTopGrade (a level holds kItemsPerGrade * kTopGrade items).
constexpr int32_t kItemsPerGrade = 5;
constexpr int32_t kTopGrade = 3;
constexpr int32_t kItemsPerLevel = kItemsPerGrade * kTopGrade;

// The saved-progress records (record n is the record store named "n"):
// the unlock flags, the progress flags, the best grades. Each holds its
// elements (flags as bytes, grades as big-endian ints) and the sizes below.
constexpr int32_t kUnlockRecord = 0;
constexpr int32_t kProgressRecord = 1;
constexpr int32_t kBestRecord = 2;
constexpr int32_t kRecords = 3;
constexpr int32_t kUnlockCount = 55;
constexpr int32_t kProgressCount = 262;
constexpr int32_t kBestCount = 250;
constexpr int32_t kUnlockBytes = 110;  // the second half stays 0
constexpr int32_t kProgressBytes = 524;
constexpr int32_t kBestBytes = 4 * kBestCount;

// Unlock flags: bytes 0..4 the tier page's entries (entry g + 1 opens
// group g + 1), then ten bytes per group g from kFirstGroupUnlock + 10 g,
// one a stage.
constexpr int32_t kFirstGroupUnlock = 5;
constexpr int32_t kGroupUnlockStride = 10;
constexpr int32_t unlockIndex(int32_t group, int32_t stage) {
  return kFirstGroupUnlock + kGroupUnlockStride * group + stage;
}

// Progress flags: the finished levels (s + 25 t + 5 g), the same levels
// finished with the top grade (from kPerfectFlags), the finished tiers
// (kTierDoneFlags + t), every tier finished, the perfect tiers
// (kTierPerfectFlags + t), every tier perfect.
constexpr int32_t progressIndex(int32_t tier, int32_t group, int32_t stage) {
  return stage + kLevelsPerTier * tier + kStages * group;
}
constexpr int32_t kPerfectFlags = kTiers * kLevelsPerTier;
constexpr int32_t kTierDoneFlags = 2 * kPerfectFlags;
constexpr int32_t kAllTiersDoneFlag = kTierDoneFlags + kTiers;
constexpr int32_t kTierPerfectFlags = kAllTiersDoneFlag + 1;
constexpr int32_t kAllTiersPerfectFlag = kTierPerfectFlags + kTiers;

// Best grades: level s + 50 t + 10 g.
constexpr int32_t bestIndex(int32_t tier, int32_t group, int32_t stage) {
  return stage + 50 * tier + 10 * group;
}

// The award codes a finished level earns: a tier finished (code + tier),
// every tier finished, a tier finished with the top grade everywhere (code
// + tier), every tier so, a group opened on the tier page (code + group,
// groups 1..4) and the first level of a group opened (code + group).
constexpr int32_t kAwardTierDone = 0;
constexpr int32_t kAwardAllTiersDone = 5;
constexpr int32_t kAwardTierPerfect = 6;
constexpr int32_t kAwardAllTiersPerfect = 11;
constexpr int32_t kAwardGroupOpened = 12;
constexpr int32_t kAwardGroupFirstLevel = 17;
constexpr int32_t kLastAward = kAwardGroupFirstLevel + kGroups - 1;
// The codes that have a progress flag (tiers done and perfect, and all of
// either), which the awards gallery shows: codes 0 to kFlaggedAwards - 1.
constexpr int32_t kFlaggedAwards = kAwardAllTiersPerfect + 1;
constexpr int32_t awardFlagIndex(int32_t award) { return kTierDoneFlags + award; }

}  // namespace gamerules
