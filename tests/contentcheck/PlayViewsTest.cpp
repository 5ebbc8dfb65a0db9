// The lanes the play scene splits a map into (PlayViews.h), which the
// checker's level rules and its level player all take: a row lies in lane
// a up to the last row of the map's upper half and in lane b from the
// first row of its lower half, whatever the row count: even, odd (the
// lanes halve the middle row) or more than 20 (a lane higher than its
// view).

#include <gtest/gtest.h>

#include "PlayTables.h"
#include "PlayViews.h"

namespace contentcheck {
namespace play_views_test {

using content::check::PlayViews;

TEST(PlayViews, ARowOnEitherSideOfTheLaneBoundaryIsInItsOwnLane) {
  constexpr int kA = PlayViews::kLaneA, kB = PlayViews::kLaneB;
  const struct {
    int rows, y, lane;
  } cases[] = {
      // 20 rows: lanes of 160 pixels.
      {20, 159, kA},
      {20, 160, kB},
      // 15 rows: lanes of 120 pixels, the boundary half-way down row 7.
      {15, 119, kA},
      {15, 120, kB},
      // 22 rows: lanes of 176 pixels, each higher than its 160-pixel view.
      {22, 175, kA},
      {22, 176, kB},
  };
  for (const auto& c : cases) {
    const PlayViews views(c.rows, playtables::kMinColumns);
    EXPECT_EQ(views.laneOfRow(c.y), c.lane) << c.rows << " rows, y " << c.y;
  }
}

}  // namespace play_views_test
}  // namespace contentcheck
