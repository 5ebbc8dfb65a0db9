// Skill wins the levels, not a habit: played by the game's own objects at
// tiers 0 and 4, no input wins no level after the first; a steady rhythm
// of alternate jumps of objects A and B wins few levels; random taps win
// none of the last ten.
//
// With JME_SKILL_TABLE=1 the test prints the table of docs/content.md
// ("Skill").

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "LevelPlay.h"
#include "PlayTables.h"

namespace gamecontenttest {
namespace {

using gamecontent::Tap;
using gamecontent::TapRegion;

constexpr int kRhythms[] = {6, 8, 10};
constexpr int kMostRhythmWins = 3;
constexpr int kRandomSeeds = 20;
constexpr int kFirstNoRandomWin = kLevels - 10;

// Frames a run may take: the map's width at 5 pixels a frame and a margin
// (a runner held back by a block stays so).
int framesFor(int n) {
  const gamecontent::LevelSource s = gamecontent::readLevelSource(gamecontent::levelSourcePath(kGame, n));
  return s.columns * playtables::kCell / 5 + 100;
}

// A jump every `period` frames, objects A and B by turns.
std::vector<Tap> rhythm(int period, int frames) {
  std::vector<Tap> taps;
  for (int f = 1, k = 0; f <= frames; f += period, ++k) taps.push_back({f, k % 2 ? TapRegion::BJump : TapRegion::AJump});
  return taps;
}

// In each frame, with a chance of 6 %, a tap on one of the four regions.
std::vector<Tap> randomTaps(unsigned seed, int frames) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99), region(0, 3);
  std::vector<Tap> taps;
  for (int f = 1; f <= frames; ++f) {
    if (percent(random) < 6) taps.push_back({f, static_cast<TapRegion>(region(random))});
  }
  return taps;
}

bool wins(int n, int tier, const std::vector<Tap>& taps, int frames) {
  const PlayRun run = LevelPlay::shared().play(n, tier, taps, false, frames);
  return run.completed;
}

TEST(LevelSkill, NoInputRhythmOrRandomTapsWinTheLevels) {
  const bool print = std::getenv("JME_SKILL_TABLE") != nullptr;
  if (print) std::printf("| level | tier | no input | every 6 | every 8 | every 10 | random (of %d) |\n", kRandomSeeds);
  for (int tier : {0, 4}) {
    int rhythmWins = 0;
    for (int n = 0; n < kLevels; ++n) {
      SCOPED_TRACE("level " + std::to_string(n) + ", tier " + std::to_string(tier));
      const int frames = framesFor(n);
      const bool none = wins(n, tier, {}, frames);
      if (n > 0) {
        EXPECT_FALSE(none) << "won without input";
      }
      std::string row = std::to_string(n / 5 + 1) + "-" + std::to_string(n % 5 + 1) + " | " + std::to_string(tier) +
                        " | " + (none ? "won" : "-");
      bool anyRhythm = false;
      for (int period : kRhythms) {
        const bool won = wins(n, tier, rhythm(period, frames), frames);
        anyRhythm = anyRhythm || won;
        row += won ? " | won" : " | -";
      }
      rhythmWins += anyRhythm;
      int randomWins = 0;
      // The random taps are tried on the last ten levels (the rule) and,
      // for the table, on all when printing.
      if (n >= kFirstNoRandomWin || print) {
        for (unsigned seed = 1; seed <= kRandomSeeds; ++seed) randomWins += wins(n, tier, randomTaps(seed, frames), frames);
      }
      if (n >= kFirstNoRandomWin) {
        EXPECT_EQ(randomWins, 0) << "won by random taps";
      }
      if (print) std::printf("| %s | %d |\n", row.c_str(), randomWins);
    }
    EXPECT_LE(rhythmWins, kMostRhythmWins) << "levels a rhythm wins at tier " << tier;
  }
}

}  // namespace
}  // namespace gamecontenttest
