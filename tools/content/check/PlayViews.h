#pragma once

// The play scene's two views of a level's map, as the scene lays them
// out: the map's upper half is lane a (object A's), its lower half lane b
// (object B's); each lane is shown in a view as wide as the game area and
// at most half its height (a lane lower than that fills its view whole,
// a higher one shows its part the camera follows), lane b's view at the
// top of the game area, lane a's right under it. The content rules that
// place things in a lane or in sight (landscape pieces, hazards, the
// HUD's controls) and the level player (its views, the lanes of its
// items and of its digests, LevelPlay.cpp) all take the lanes and views
// from here.

#include "GameRules.h"
#include "PlayTables.h"

namespace content::check {

// a / b rounded down (b > 0), for map positions left of or above 0.
constexpr int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

class PlayViews {
 public:
  static constexpr int kLaneA = 0;
  static constexpr int kLaneB = 1;

  PlayViews(int rows, int columns)
      : laneHeight_(rows * playtables::kCell / 2),
        viewHeight_(laneHeight_ < gamerules::kPlayViewHeight ? laneHeight_ : gamerules::kPlayViewHeight),
        mapWidth_(columns * playtables::kCell) {}

  // The lane that map row y (in pixels) lies in.
  int laneOfRow(int y) const { return y < laneHeight_ ? kLaneA : kLaneB; }
  // The lane runner r runs: A (runner 0) lane a, in the lower view; B
  // (runner 1) lane b, the upper.
  static constexpr int runnerLane(int runner) { return runner == 0 ? kLaneA : kLaneB; }
  // The map y of the lane's top, and its height (half the map's).
  int laneTop(int lane) const { return lane * laneHeight_; }
  int laneHeight() const { return laneHeight_; }
  // The height of each view, and the game area's y at which the lane's
  // view starts (lane b's on top).
  int viewHeight() const { return viewHeight_; }
  int screenTop(int lane) const { return lane == kLaneB ? 0 : viewHeight_; }
  int mapWidth() const { return mapWidth_; }

 private:
  int laneHeight_, viewHeight_, mapWidth_;
};

}  // namespace content::check
