// Every level is played to its end by the solution beside its source, by
// the game's own objects, at the tiers with the most and the fewest lives,
// without a runner being hit, held back or knocked out, and gathering all
// of its fifteen items.
//
// With JME_PLAN_SOLUTIONS=1 the test first plans each solution again and
// writes it beside the level (tools/content/game/README.md, "Levels").

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameRules.h"
#include "PlayArt.h"
#include "PlayChecks.h"
#include "PlayTables.h"
#include "SharedLevelPlay.h"
#include "scene_maingame_InGameObject.h"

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

constexpr int kCell = playtables::kCell;
constexpr int kStepPixels = 5;    // a runner's step a frame
constexpr int kWatchFrames = 20;  // after a jump: its rise and fall
constexpr int kJumpRise = 45;     // pixels forward to a jump's top, as high

// Spikes above a ledge: a spikes barrier over a ledge's columns, higher
// than the ledge, and where they and the ledge stand in map pixels.
struct LedgeSpikes {
  int lane;  // and runner: 0 A, 1 B
  int column, ledgeLeft, spikesX, groundTop, ledgeTop;
  TapRegion jump() const { return lane == 0 ? TapRegion::AJump : TapRegion::BJump; }
};

std::vector<LedgeSpikes> ledgeSpikes(const gamecontent::LevelSource& s) {
  std::vector<LedgeSpikes> out;
  for (int lane = 0; lane < 2; ++lane) {
    const int laneRows = s.rows / 2, groundTop = (lane * laneRows + laneRows - 2) * kCell;
    for (const gamecontent::LevelPiece& l : s.lanes[lane]) {
      if (l.what != "ledge") continue;
      for (const gamecontent::LevelPiece& p : s.lanes[lane]) {
        const bool over = p.column >= l.column && p.column < l.column + l.width && p.height > l.height;
        if (p.what == "barrier" && p.variant == static_cast<int>(gamecontent::Look::Spikes) && over) {
          out.push_back({lane, p.column, l.column * kCell, p.column * kCell, groundTop, groundTop - l.height * kCell});
        }
      }
    }
  }
  return out;
}

// A runner's place and lives after a playing frame.
struct Place {
  int x, y, lives;
};
using Path = std::vector<Place>;  // after frames 1, 2, ...
using Paths = std::array<Path, 2>;

// Both runners' paths through level n played with the taps at tier 0, up
// to frame `last`.
Paths pathsOf(int n, const std::vector<Tap>& taps, int last, bool stopAtTrouble) {
  Paths paths;
  sharedPlay().watch(
      n, taps,
      [&](int frame, const uint64_t (&)[2]) {
        using scene::maingame::InGameObject;
        for (int r = 0; r < 2; ++r) {
          const VMPtr<InGameObject> o = r == 0 ? InGameObject::mainObjectA : InGameObject::mainObjectB;
          paths[r].push_back({o->getLayerX(0), o->getLayerY(0), o->lives});
        }
        return frame < last;
      },
      stopAtTrouble);
  return paths;
}

// The frames f of a path in order of the runner's distance, after frame
// f - 1, from `x`, among those that `keep` keeps.
template <typename Keep>
std::vector<int> framesNearest(const Path& path, int x, Keep keep) {
  std::vector<int> frames;
  for (size_t i = 0; i < path.size(); ++i) {
    if (keep(path[i])) frames.push_back(static_cast<int>(i) + 2);
  }
  std::stable_sort(frames.begin(), frames.end(), [&](int a, int b) {
    return std::abs(path[static_cast<size_t>(a - 2)].x - x) < std::abs(path[static_cast<size_t>(b - 2)].x - x);
  });
  return frames;
}

// A jump from the ledge that the spikes meet: the solution (whose path
// is `path`) with one more jump of the lane's runner from the ledge, the
// take-offs two cells before the spikes first (the jump's rise meets them
// there), is hit within a cell of them. Its frame, or 0.
int ledgeJumpMet(int n, const std::vector<Tap>& taps, const LedgeSpikes& l, const Path& path) {
  const std::vector<int> frames = framesNearest(path, l.spikesX - 2 * kCell, [&](const Place& p) {
    return p.y == l.ledgeTop && p.x >= l.ledgeLeft && p.x <= l.spikesX + kCell;
  });
  for (int f : frames) {
    std::vector<Tap> tried = taps;
    tried.push_back({f, l.jump()});
    const PlayRun run = sharedPlay().play(n, 0, tried, true, f + kWatchFrames);
    const int t = run.trouble[l.lane];
    if (run.what[l.lane] == "hit" && t > f && std::abs(run.troubleX[l.lane] - l.spikesX) <= kCell) return f;
  }
  return 0;
}

// Whether the runner of `path` lost a life in the frames after `frame`
// while above the ledge's top, within a cell of the spikes' column: met
// by the spikes, as nothing else hangs there.
bool metBySpikes(const Path& path, int frame, const LedgeSpikes& l) {
  for (size_t t = static_cast<size_t>(frame); t < path.size() && t < static_cast<size_t>(frame + kWatchFrames); ++t) {
    const Place& before = path[t - 1];
    if (path[t].lives < before.lives && before.y < l.ledgeTop && std::abs(before.x - l.spikesX) <= kCell) return true;
  }
  return false;
}

// A jump from the ground under the ledge, the runner's jump onto it (its
// last jump before frame `met`) taken out, whose top comes within a cell
// of the spikes' column with the runner unhurt till its take-off: the
// take-offs a jump's rise before the spikes first. Whether it passes
// under them; "" when it does, else what went wrong.
std::string groundJumpUnder(int n, const std::vector<Tap>& taps, const LedgeSpikes& l, const Path& path, int met) {
  std::vector<Tap> ground = taps;
  const auto onto =
      std::find_if(ground.rbegin(), ground.rend(), [&](const Tap& t) { return t.region == l.jump() && t.frame < met; });
  if (onto == ground.rend()) return "no jump onto the ledge before frame " + std::to_string(met);
  ground.erase(std::next(onto).base());
  const int from = met - kWatchFrames, to = met + kWatchFrames;
  for (int f : framesNearest(path, l.spikesX - kJumpRise, [&](const Place& p) {
         const int frame = static_cast<int>(&p - path.data()) + 2;
         return frame >= from && frame < to;
       })) {
    std::vector<Tap> tried = ground;
    tried.push_back({f, l.jump()});
    const Path below = pathsOf(n, tried, f + kWatchFrames, false)[static_cast<size_t>(l.lane)];
    if (below.size() < static_cast<size_t>(f + kWatchFrames - 1)) continue;
    const auto takeOff = below.begin() + f - 2;
    const auto top =
        std::min_element(takeOff + 1, below.end(), [](const Place& a, const Place& b) { return a.y < b.y; });
    const bool unhurt = std::adjacent_find(below.begin(), takeOff + 1, [](const Place& a, const Place& b) {
                          return b.lives < a.lives;
                        }) == takeOff + 1;
    if (takeOff->y != l.groundTop || !unhurt || top->y >= l.ledgeTop || std::abs(top->x - l.spikesX) > kCell) continue;
    return metBySpikes(below, f, l) ? "a jump from the ground in frame " + std::to_string(f) + " meets them" : "";
  }
  return "no jump from the ground tops out under them";
}

// Spikes above a ledge stand out of a ground jump's reach and in a ledge
// jump's, in every level and lane: the solution with one more jump of the
// lane's runner from the ledge meets them; a jump from the ground under
// the ledge that tops out under them (the jump onto the ledge taken out)
// passes.
TEST(LevelSolutions, SpikesAboveALedgeMeetAJumpFromTheLedgeNotFromTheGround) {
  int seen = 0;
  for (int n = 0; n < kLevels; ++n) {
    const std::vector<LedgeSpikes> spikes =
        ledgeSpikes(gamecontent::readLevelSource(gamecontent::levelSourcePath(kGame, n)));
    if (spikes.empty()) continue;
    const std::vector<Tap> taps = solution(n);
    int last = 0;
    for (const LedgeSpikes& l : spikes) last = std::max(last, (l.spikesX + kJumpRise) / kStepPixels + kWatchFrames);
    const Paths paths = pathsOf(n, taps, last, true);
    for (const LedgeSpikes& l : spikes) {
      ++seen;
      SCOPED_TRACE("level " + std::to_string(n) + ", lane " + "ab"[l.lane] + ", spikes at column " +
                   std::to_string(l.column));
      const Path& path = paths[static_cast<size_t>(l.lane)];
      const int met = ledgeJumpMet(n, taps, l, path);
      if (met == 0) {
        ADD_FAILURE() << "no jump from the ledge meets them";
        continue;
      }
      EXPECT_EQ(groundJumpUnder(n, taps, l, path, met), "");
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace gamecontenttest
