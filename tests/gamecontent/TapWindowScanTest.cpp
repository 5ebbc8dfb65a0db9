// The fast tap-window scan (tapWindows) gives every tap of a level the
// window that moving one tap at a time gives (tapWindowsOneAtATime): on a
// level of each of the first three lands, tap by tap, early and late, and
// on a level whose flyer carries a move of one lane into the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlayChecks.h"
#include "SharedLevelPlay.h"
#include "TapMoveBatch.h"

namespace gamecontenttest {
namespace {

using content::check::MoveOutcome;
using gamecontent::Tap;

// Wider than any window of these levels (docs/content.md, "Tap windows"),
// so that neither scan is cut short.
constexpr int kEnough = 100;

TEST(TapWindowScans, GiveEveryTapTheWindowOfMovingOneTapAtATime) {
  for (int n : {0, 1, 5, 10}) {  // 1-1, 1-2, 2-1, 3-1
    const std::vector<Tap> taps = gamecontent::readSolution(gamecontent::solutionPath(kGame, n));
    const std::vector<content::check::TapWindow> fast = content::check::tapWindows(sharedPlay(), n, taps, kEnough);
    const std::vector<content::check::TapWindow> plain =
        content::check::tapWindowsOneAtATime(sharedPlay(), n, taps, kEnough);
    ASSERT_EQ(fast.size(), taps.size());
    ASSERT_EQ(plain.size(), taps.size());
    for (size_t i = 0; i < taps.size(); ++i) {
      SCOPED_TRACE("level " + std::to_string(n) + ", the tap in frame " + std::to_string(taps[i].frame) + " (" +
                   gamecontent::regionName(taps[i].region) + ")");
      EXPECT_GT(plain[i].width(), 1);  // the solution wins: every tap has some room
      EXPECT_EQ(fast[i].early, plain[i].early);
      EXPECT_EQ(fast[i].late, plain[i].late);
    }
  }
}

// The first shift of tap i one way (step -1 or 1) past `reach` frames to
// a frame no other tap holds.
int nextShift(const std::vector<Tap>& taps, size_t i, int step, int reach) {
  int d = reach + 1;
  const auto held = [&taps](int frame) {
    return std::any_of(taps.begin(), taps.end(), [frame](const Tap& t) { return t.frame == frame; });
  };
  while (held(taps[i].frame + step * d)) ++d;
  return step * d;
}

// The lanes' digests of the solution's run by frame, as tapWindows takes
// them.
std::vector<std::array<uint64_t, 2>> solutionDigests(int n, const std::vector<Tap>& taps) {
  std::vector<std::array<uint64_t, 2>> digests(1);
  sharedPlay().watch(n, taps, [&digests](int, const uint64_t (&lanes)[2]) {
    digests.push_back({lanes[0], lanes[1]});
    return true;
  });
  return digests;
}

// On 4-5 and 5-5 the flyer dives from one half of the map into the other
// and back: a tap moved in one lane can change the other lane some 40
// frames later, after its own lane came back, which a batch cannot follow
// (TapWindow::drifts). Those taps get the window of moving one tap at a
// time, and a move of theirs put in doubt is settled as it plays alone:
// the last that wins passes, the first that loses fails. The test needs a
// move of each kind, as each is all that sees one fault: a doubted move
// counted failed, or counted passed. Only those taps are scanned one at a
// time (every tap of 4-5 so would make the test about three times as
// long), and every tap only 4 frames each way (on 4-5 a move of 3 frames
// drifts already; 100 frames would also make the test about three times
// as long), on the first of the two levels that has one.
TEST(TapWindowScans, GiveTheTapsWhoseMovesDriftTheWindowOfMovingOneTapAtATime) {
  constexpr int kDriftEnough = 4;
  size_t drifting = 0, wins = 0, losses = 0;
  for (int n : {19, 24}) {  // 4-5, 5-5
    const std::vector<Tap> taps = gamecontent::readSolution(gamecontent::solutionPath(kGame, n));
    const std::vector<content::check::TapWindow> fast =
        content::check::tapWindows(sharedPlay(), n, taps, kDriftEnough);
    ASSERT_EQ(fast.size(), taps.size());
    const std::vector<std::array<uint64_t, 2>> solution = solutionDigests(n, taps);
    for (size_t i = 0; i < taps.size(); ++i) {
      if (!fast[i].drifts) continue;
      ++drifting;
      SCOPED_TRACE("level " + std::to_string(n) + ", the tap in frame " + std::to_string(taps[i].frame) + " (" +
                   gamecontent::regionName(taps[i].region) + ")");
      const content::check::TapWindow plain =
          content::check::tapWindowOneAtATime(sharedPlay(), n, taps, i, kDriftEnough);
      EXPECT_EQ(fast[i].early, plain.early);
      EXPECT_EQ(fast[i].late, plain.late);
      const auto settled = [&](int shift) {
        bool drifts = false;
        return content::check::settleMove(sharedPlay(), n, taps, i, shift, solution, MoveOutcome::Doubted, drifts);
      };
      // Each way: the frames scanned, the frames reached.
      const std::array<int, 3> sides[] = {{-1, kDriftEnough, plain.early}, {1, kDriftEnough - plain.early, plain.late}};
      for (const auto& [step, most, reach] : sides) {
        if (reach > 0) {
          ++wins;
          EXPECT_TRUE(settled(step * reach) == MoveOutcome::Passed) << "moved by " << step * reach << ", it wins";
        }
        const int lost = nextShift(taps, i, step, reach);
        if (std::abs(lost) <= most && taps[i].frame + lost >= content::check::kFirstTapFrame) {
          ++losses;
          EXPECT_TRUE(settled(lost) == MoveOutcome::Failed) << "moved by " << lost << ", it loses";
        }
      }
    }
    if (drifting > 0) break;
  }
  EXPECT_GT(drifting, 0u) << "no tap of 4-5 or 5-5 has a move that changes the other lane after its own came back";
  EXPECT_GT(wins, 0u) << "no drifting tap has a move that wins: nothing checks that a doubted move that wins "
                         "alone passes";
  EXPECT_GT(losses, 0u) << "no drifting tap has a move within " << kDriftEnough
                        << " frames that loses: nothing checks that a doubted move that loses alone fails";
}

}  // namespace
}  // namespace gamecontenttest
