#pragma once

// The game's rules, named once: the level grid, the game area and the play
// views, the frame period, grades, the saved-progress records and their
// layout, the award codes. Plain constants with no dependence on the VM,
// so that the game's content tools, its tests, the game driver and the
// fuzz seeds use the same names. A value that follows from others is
// derived from them; a relation that cannot be written as a derivation is
// a static_assert, so that changing one value of such a relation alone
// does not compile.

#include <cstdint>

namespace gamerules {

// The level grid: five tiers of five groups of five stages.
constexpr int32_t kTiers = 5;
constexpr int32_t kGroups = 5;
constexpr int32_t kStages = 5;
constexpr int32_t kLevelsPerTier = kGroups * kStages;
// One list shape serves the tier and the group pages: it locks kStages
// entries on either, the tier page's from the kGroups bytes before the
// groups' own unlock bytes.
static_assert(kTiers == kGroups && kGroups == kStages, "the tier and group pages list kStages entries each");

// The game area, centred on the canvas. The play scene shows it as two
// views, one a runner, one above the other: each the area's width and
// half its height.
constexpr int32_t kGameWidth = 240;
constexpr int32_t kGameHeight = 320;
constexpr int32_t kPlayViewWidth = kGameWidth;
constexpr int32_t kPlayViewHeight = kGameHeight / 2;

// The frame period: the game's canvas runs a frame every kFrameMs
// (25 frames a second), and the play scene's steps and timers count it.
constexpr int32_t kFrameMs = 40;

// Grades: one grade point per kItemsPerGrade items gathered, at most
// kTopGrade (a level holds kItemsPerGrade * kTopGrade items).
constexpr int32_t kItemsPerGrade = 5;
constexpr int32_t kTopGrade = 3;
constexpr int32_t kItemsPerLevel = kItemsPerGrade * kTopGrade;

// The saved-progress records (record n is the record store named "n"):
// the unlock flags, the progress flags, the best grades. Each holds its
// elements and the layout below: flags as bytes, stored at twice their
// count with the second half 0; grades as big-endian ints.
constexpr int32_t kUnlockRecord = 0;
constexpr int32_t kProgressRecord = 1;
constexpr int32_t kBestRecord = 2;
constexpr int32_t kRecords = 3;
static_assert(kUnlockRecord == 0 && kProgressRecord == kUnlockRecord + 1 && kBestRecord == kProgressRecord + 1 &&
                  kRecords == kBestRecord + 1,
              "the records are the stores 0 to kRecords - 1");
constexpr int32_t kStoredBytesPerFlag = 2;
constexpr int32_t kGradeBytes = 4;
static_assert(kGradeBytes == sizeof(int32_t), "a grade is stored as one int");

// Unlock flags: first the tier page's entries, one a group (entry g + 1
// opens group g + 1), then kGroupUnlockStride bytes per group g from
// kFirstGroupUnlock + kGroupUnlockStride g, one a stage (the rest stay 0).
constexpr int32_t kFirstGroupUnlock = kGroups;
constexpr int32_t kGroupUnlockStride = 10;
static_assert(kGroupUnlockStride >= kStages, "a group's unlock bytes hold its stages");
constexpr int32_t unlockIndex(int32_t group, int32_t stage) {
  return kFirstGroupUnlock + kGroupUnlockStride * group + stage;
}
constexpr int32_t kUnlockCount = unlockIndex(kGroups, 0);
constexpr int32_t kUnlockBytes = kStoredBytesPerFlag * kUnlockCount;

// Progress flags: the finished levels (s + kLevelsPerTier t + kStages g),
// the same levels finished with the top grade (from kPerfectFlags), the
// finished tiers (kTierDoneFlags + t), every tier finished, the perfect
// tiers (kTierPerfectFlags + t), every tier perfect.
constexpr int32_t progressIndex(int32_t tier, int32_t group, int32_t stage) {
  return stage + kLevelsPerTier * tier + kStages * group;
}
constexpr int32_t kPerfectFlags = kTiers * kLevelsPerTier;
static_assert(progressIndex(kTiers - 1, kGroups - 1, kStages - 1) == kPerfectFlags - 1,
              "the finished levels fill the flags before the perfect ones");
constexpr int32_t kTierDoneFlags = 2 * kPerfectFlags;
constexpr int32_t kAllTiersDoneFlag = kTierDoneFlags + kTiers;
constexpr int32_t kTierPerfectFlags = kAllTiersDoneFlag + 1;
constexpr int32_t kAllTiersPerfectFlag = kTierPerfectFlags + kTiers;
constexpr int32_t kProgressCount = kAllTiersPerfectFlag + 1;
constexpr int32_t kProgressBytes = kStoredBytesPerFlag * kProgressCount;

// Best grades: level s + kBestTierStride t + kBestGroupStride g (the
// places past a group's stages stay 0).
constexpr int32_t kBestGroupStride = 10;
static_assert(kBestGroupStride >= kStages, "a group's best grades hold its stages");
constexpr int32_t kBestTierStride = kBestGroupStride * kGroups;
constexpr int32_t bestIndex(int32_t tier, int32_t group, int32_t stage) {
  return stage + kBestTierStride * tier + kBestGroupStride * group;
}
constexpr int32_t kBestCount = kBestTierStride * kTiers;
constexpr int32_t kBestBytes = kGradeBytes * kBestCount;

// The award codes a finished level earns: a tier finished (code + tier),
// every tier finished, a tier finished with the top grade everywhere (code
// + tier), every tier so, a group opened on the tier page (code + group,
// groups 1..4) and the first level of a group opened (code + group).
constexpr int32_t kAwardTierDone = 0;
constexpr int32_t kAwardAllTiersDone = kAwardTierDone + kTiers;
constexpr int32_t kAwardTierPerfect = kAwardAllTiersDone + 1;
constexpr int32_t kAwardAllTiersPerfect = kAwardTierPerfect + kTiers;
constexpr int32_t kAwardGroupOpened = kAwardAllTiersPerfect + 1;
constexpr int32_t kAwardGroupFirstLevel = kAwardGroupOpened + kGroups;
constexpr int32_t kLastAward = kAwardGroupFirstLevel + kGroups - 1;
// The codes that have a progress flag (tiers done and perfect, and all of
// either), which the awards gallery shows: codes 0 to kFlaggedAwards - 1,
// each the offset of its flag from kTierDoneFlags.
constexpr int32_t kFlaggedAwards = kAwardAllTiersPerfect + 1;
constexpr int32_t awardFlagIndex(int32_t award) { return kTierDoneFlags + award; }
static_assert(awardFlagIndex(kAwardTierDone) == kTierDoneFlags, "an award's code is its flag's offset");
static_assert(awardFlagIndex(kAwardAllTiersDone) == kAllTiersDoneFlag, "an award's code is its flag's offset");
static_assert(awardFlagIndex(kAwardTierPerfect) == kTierPerfectFlags, "an award's code is its flag's offset");
static_assert(awardFlagIndex(kAwardAllTiersPerfect) == kAllTiersPerfectFlag, "an award's code is its flag's offset");
static_assert(awardFlagIndex(kFlaggedAwards) == kProgressCount, "the flagged awards' flags end the progress flags");

}  // namespace gamerules
