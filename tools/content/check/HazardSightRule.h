#pragma once

// The play-level rule's part about hazards in sight: a hazard the player
// cannot see cannot be avoided but by chance. The play scene shows each
// half of the map, its lane (PlayViews.h: rows * 16 / 2 pixels, the
// game's own rule), in a view of its own, object B's lane b in the upper
// view on screen, object A's lane a in the lower; the HUD's top bar (the
// life holders and the item counter, HudArt.h) is drawn over the upper
// view's top rows.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HudArt.h"
#include "PlayRules.h"

namespace content::check {

// Every hazard of a level (decoded, its barriers' sets present): each
// barrier (spikes, walker, thrower, flyer) with the box its sets draw in,
// a kind-5 thrower's child (its sets' box, thrown from the thrower's
// position) and each deadly zone lies whole in its lane's view (the lane
// its position lies in, as a barrier's own view is chosen: the view's
// height from the lane's top, left and right the map's width), and in
// lane b below the top bar's lowest edge: the lowest drawn box of its
// parts and icons at every tier, measured on the built sets. One rule
// object serves one check of a folder: it measures the bar and each
// barrier's sets once.
class HazardSightRule {
 public:
  // The problems of level `id`, one per hazard, in the level's record
  // order:
  // "level 1-3, lane b: spikes at column 96 reach 8 pixels under the top bar (24 pixels high)",
  // "level 1-3, lane a: a thrower at column 159 reaches 4 pixels past the map's right end"
  // (or "above its lane's view", "below its lane's view", "past the map's
  // left end"; "a walker", "a flyer", "a thrower's child", "a
  // deadly zone at columns 10 to 12"). When the top bar cannot be measured
  // (HudArt::topBarBottom() is -1) and lane b has a hazard in its view, one
  // line says so, and the level's other hazards are judged all the same.
  std::vector<std::string> problems(int id, const DecodedLevel& level);

 private:
  struct Hazard;
  // The box the sets draw in, from the drawing position, measured once.
  PixelBox drawnBox(int sprites, int anims);
  std::vector<Hazard> hazardsOf(const DecodedLevel& level);

  HudArt hud_;
  std::map<std::pair<int, int>, PixelBox> boxes_;
};

}  // namespace content::check
