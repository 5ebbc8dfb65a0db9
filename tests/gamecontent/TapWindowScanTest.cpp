// The fast tap-window scan (tapWindows) gives every tap of a level the
// window that moving one tap at a time gives (tapWindowsOneAtATime): on a
// level of each of the first three lands, tap by tap, early and late.

#include <gtest/gtest.h>

#include <string>

#include "PlayChecks.h"
#include "SharedLevelPlay.h"

namespace gamecontenttest {
namespace {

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

}  // namespace
}  // namespace gamecontenttest
