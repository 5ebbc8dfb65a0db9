// Every level is played to its end by the solution beside its source, by
// the game's own objects, at the tiers with the most and the fewest lives,
// without a runner being hit, held back or knocked out, and gathering all
// of its fifteen items.
//
// With JME_PLAN_SOLUTIONS=1 the test first plans each solution again and
// writes it beside the level (tools/content/game/README.md, "Levels").

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "GameRules.h"
#include "PlayChecks.h"
#include "SharedLevelPlay.h"
#include "PlayTables.h"

namespace gamecontenttest {
namespace {

using gamecontent::Tap;
using gamecontent::TapRegion;

constexpr int kItems = gamerules::kItemsPerLevel;

std::vector<Tap> solution(int n) { return gamecontent::readSolution(gamecontent::solutionPath(kGame, n)); }

// Life pick-ups in a lane of the level's source.
int livesInLane(int n, int lane) {
  const gamecontent::LevelSource s = gamecontent::readLevelSource(gamecontent::levelSourcePath(kGame, n));
  return static_cast<int>(std::count_if(s.lanes[lane].begin(), s.lanes[lane].end(),
                                        [](const gamecontent::LevelPiece& p) { return p.what == "life"; }));
}

// All levels, or those JME_PLAN_SOLUTIONS names ("3,24").
void planSolutions() {
  const std::string only = std::string(",") + std::getenv("JME_PLAN_SOLUTIONS") + ",";
  for (int n = 0; n < kLevels; ++n) {
    if (only != ",1," && only.find("," + std::to_string(n) + ",") == std::string::npos) continue;
    bool ok = false;
    const std::vector<Tap> taps = sharedPlay().plan(n, ok);
    ASSERT_TRUE(ok) << "no solution found for level " << n << ": " << sharedPlay().planFailure();
    std::ofstream(gamecontent::solutionPath(kGame, n)) << gamecontent::writeSolution(
        taps, "# level " + std::to_string(n) +
                  ": the taps that play it to its end, one a line: the playing frame\n"
                  "# (1 the first) and the region tapped. Planned by LevelSolutionTest.\n");
  }
}

TEST(LevelSolutions, PlayEveryLevelToItsEndWithItsFifteenItemsAtTiersZeroAndFour) {
  if (std::getenv("JME_PLAN_SOLUTIONS")) planSolutions();
  for (int n = 0; n < kLevels; ++n) {
    const std::vector<Tap> taps = solution(n);
    for (int tier : {0, 4}) {
      SCOPED_TRACE("level " + std::to_string(n) + ", tier " + std::to_string(tier));
      const PlayRun run = sharedPlay().play(n, tier, taps);
      EXPECT_TRUE(run.completed) << "stopped after " << run.frames << " frames";
      EXPECT_GE(run.items, kItems);
      EXPECT_GE(run.gathered, kItems);
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(run.trouble[r], 0) << "runner "
                                     << "AB"[r] << ": " << run.what[r] << " in frame " << run.trouble[r];
        EXPECT_EQ(run.livesLeft[r], 5 - tier + livesInLane(n, r));
      }
    }
  }
}

// A tap that reaches the play scene a frame early or late still plays
// every level to its end: each jump lies inside the frames that clear its
// hazard, not at their edge.
TEST(LevelSolutions, HoldWithEveryTapAFrameEarlyOrLate) {
  for (int shift : {-1, 1}) {
    for (int n = 0; n < kLevels; ++n) {
      std::vector<Tap> taps = solution(n);
      for (Tap& t : taps) t.frame += shift;
      const PlayRun run = sharedPlay().play(n, 4, taps);
      EXPECT_TRUE(run.completed && run.firstTrouble() == 0)
          << "level " << n << ", taps moved by " << shift << ": runner "
          << (run.trouble[0] ? "A " + run.what[0] : "B " + run.what[1]);
    }
  }
}

// Each tap of a solution has room at tier 0 (PlayChecks.h, kLeastWindow):
// the narrowest window of a level is at least its group's least, 1-1's at
// least kFirstLevelWindow, and no group's narrowest is wider than the one
// before. A group's taps are scanned only as wide as the narrowest window
// found so far in the group, and no wider than the group before's (the
// first group's up to kWidest frames); with JME_WINDOW_TABLE=1 every tap
// up to kWidest, and the test prints the table of docs/content.md ("Tap
// windows").
TEST(LevelSolutions, TapWindowsNarrowLandByLand) {
  constexpr int kWidest = 100;
  const bool print = std::getenv("JME_WINDOW_TABLE") != nullptr;
  if (print) std::printf("| level | taps | narrowest window | its tap |\n|---|---|---|---|\n");
  int before = kWidest;
  for (int g = 0; g < playtables::kGroups; ++g) {
    int narrowest = kWidest + 1;
    for (int n = g * playtables::kStages; n < (g + 1) * playtables::kStages; ++n) {
      const std::vector<Tap> taps = solution(n);
      ASSERT_FALSE(taps.empty()) << "level " << n << " has no taps";
      const int enough = print ? kWidest : std::min(before, narrowest);
      const content::check::NarrowestTap tap = content::check::narrowestWindow(sharedPlay(), n, taps, enough);
      if (tap.tap < 0) continue;  // every tap wider than `enough`
      const int least = n == 0 ? content::check::kFirstLevelWindow : content::check::kLeastWindow[g];
      const Tap& t = taps[static_cast<size_t>(tap.tap)];
      EXPECT_GE(tap.width, least) << "level " << n << ": the tap in frame " << t.frame << " ("
                                  << gamecontent::regionName(t.region) << ") has a window of " << tap.width
                                  << " frames";
      if (print) {
        std::printf("| %d-%d | %zu | %d | %d %s |\n", g + 1, n % playtables::kStages + 1, taps.size(), tap.width,
                    t.frame, gamecontent::regionName(t.region));
      }
      narrowest = std::min(narrowest, tap.width);
    }
    EXPECT_LE(narrowest, before) << "group " << g + 1 << "'s narrowest window is wider than "
                                 << (g == 0 ? "the frames scanned" : "group " + std::to_string(g) + "'s");
    before = narrowest;
  }
}

// The first level asks for the buttons: played without input it earns at
// most one star (a grade point for every five items), each lane holds
// items on ledges, which only a jump reaches (the lanes have no block to
// climb), and the solution without either runner's jumps leaves items
// behind.
TEST(LevelSolutions, TheFirstLevelAsksForEachRunnersJumps) {
  const PlayRun none = sharedPlay().play(0, 0, {});
  const int grade = none.completed ? std::min(none.gathered / gamerules::kItemsPerGrade, gamerules::kTopGrade) : 0;
  EXPECT_LE(grade, 1) << none.gathered << " items gathered without input";
  const gamecontent::LevelSource s = gamecontent::readLevelSource(gamecontent::levelSourcePath(kGame, 0));
  for (int lane = 0; lane < 2; ++lane) {
    SCOPED_TRACE(std::string("lane ") + "ab"[lane]);
    const auto& pieces = s.lanes[lane];
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(),
                            [](const gamecontent::LevelPiece& p) { return p.what == "item" && p.height > 0; }));
    EXPECT_TRUE(std::none_of(pieces.begin(), pieces.end(),
                             [](const gamecontent::LevelPiece& p) { return p.what == "block"; }));
    std::vector<Tap> taps = solution(0);
    const TapRegion jump = lane == 0 ? TapRegion::AJump : TapRegion::BJump;
    taps.erase(std::remove_if(taps.begin(), taps.end(), [jump](const Tap& t) { return t.region == jump; }),
               taps.end());
    EXPECT_LT(sharedPlay().play(0, 0, taps).gathered, kItems);
  }
}

// Without its taps a level with gaps, blocks or walkers is not played to
// its end: the solutions are what carries the runners through.
TEST(LevelSolutions, TheHazardsStopRunnersThatDoNotJump) {
  for (int n : {1, 2, 3, 9, 24}) {
    const PlayRun run = sharedPlay().play(n, 0, {});
    EXPECT_NE(run.firstTrouble(), 0) << "level " << n;
  }
}

// Every group has a level whose solution drops through a ledge, and the
// same taps without the drops do not gather the fifteen items.
TEST(LevelSolutions, EveryGroupHasALevelThatNeedsADrop) {
  for (int g = 0; g < playtables::kGroups; ++g) {
    int needing = 0;
    for (int n = g * playtables::kStages; n < (g + 1) * playtables::kStages; ++n) {
      std::vector<Tap> taps = solution(n);
      const auto isDrop = [](const Tap& t) { return t.region == TapRegion::ADrop || t.region == TapRegion::BDrop; };
      if (std::none_of(taps.begin(), taps.end(), isDrop)) continue;
      taps.erase(std::remove_if(taps.begin(), taps.end(), isDrop), taps.end());
      const PlayRun run = sharedPlay().play(n, 0, taps);
      EXPECT_TRUE(!run.completed || run.gathered < kItems) << "level " << n << " is won as well without its drops";
      if (!run.completed || run.gathered < kItems) ++needing;
    }
    EXPECT_GE(needing, 1) << "group " << g;
  }
}

}  // namespace
}  // namespace gamecontenttest
