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
#include <string>

#include "SharedLevelPlay.h"
#include "PlayChecks.h"
#include "PlayTables.h"

namespace gamecontenttest {
namespace {

using gamecontent::Tap;
using gamecontent::TapRegion;

using content::check::framesFor;
using content::check::kFirstNoRandomWin;
using content::check::kMostRhythmWins;
using content::check::kRandomSeeds;
using content::check::kRhythms;
using content::check::randomTaps;
using content::check::rhythmTaps;

bool wins(int n, int tier, const std::vector<Tap>& taps, int frames) {
  const PlayRun run = sharedPlay().play(n, tier, taps, false, frames);
  return run.completed;
}

TEST(LevelSkill, NoInputRhythmOrRandomTapsWinTheLevels) {
  const bool print = std::getenv("JME_SKILL_TABLE") != nullptr;
  if (print) std::printf("| level | tier | no input | every 6 | every 8 | every 10 | random (of %d) |\n", kRandomSeeds);
  for (int tier : {0, 4}) {
    int rhythmWins = 0;
    for (int n = 0; n < kLevels; ++n) {
      SCOPED_TRACE("level " + std::to_string(n) + ", tier " + std::to_string(tier));
      const int frames = framesFor(kGame, n);
      const bool none = wins(n, tier, {}, frames);
      if (n > 0) {
        EXPECT_FALSE(none) << "won without input";
      }
      std::string row = std::to_string(n / 5 + 1) + "-" + std::to_string(n % 5 + 1) + " | " + std::to_string(tier) +
                        " | " + (none ? "won" : "-");
      bool anyRhythm = false;
      for (int period : kRhythms) {
        const bool won = wins(n, tier, rhythmTaps(period, frames), frames);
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
