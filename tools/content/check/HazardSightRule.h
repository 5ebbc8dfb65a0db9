#pragma once

// The play-level rule's part about hazards in sight: a hazard the player
// cannot see cannot be avoided but by chance. The play scene shows each
// half of the map in a view of its own (at most 20 rows: each view shows
// exactly its half, the lane, and never scrolls up or down), object B's
// lane b in the upper view on screen, object A's lane a in the lower; the
// HUD's top bar (the life holders and the item counter, HudArt.h) is
// drawn over the upper view's top rows.

#include <map>
#include <optional>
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
// its position lies in, as a barrier's own view is chosen; left and right
// the map's width), and in lane b below the top bar's lowest edge: the
// lowest drawn box of its parts and icons at every tier, measured on the
// built sets. One rule object serves one check of a folder: it measures
// the bar and each barrier's sets once.
class HazardSightRule {
 public:
  // The problems of level `id`, one per hazard:
  // "level 1-3, lane b: a barrier at column 96 reaches 8 pixels under the top bar (24 pixels high)",
  // "level 2-3, lane a: a barrier at column 102 reaches 16 pixels above its lane's view"
  // (or "below its lane's view", "past the map's left end", "past the
  // map's right end"); a deadly zone is named with its columns.
  std::vector<std::string> problems(int id, const DecodedLevel& level);

 private:
  struct Box {
    int x, y, width, height;
    int bottom() const { return y + height; }
    int right() const { return x + width; }
  };
  struct Hazard;
  // The box the sets draw in, from the drawing position, measured once.
  Box drawnBox(int sprites, int anims);
  std::vector<Hazard> hazardsOf(const DecodedLevel& level);

  HudArt hud_;
  std::map<std::pair<int, int>, Box> boxes_;
};

}  // namespace content::check
