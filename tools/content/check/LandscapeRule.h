#pragma once

// The play-level rule's part about landscape pieces. The play view draws
// its far layer, the front layer (landscape B pieces), then the map layer:
// its tiles, its landscape pieces, then the game objects (barriers,
// runners, items). So a landscape piece can hide a hazard drawn in tiles
// (a block, a deadly zone on the ground) but no barrier, and a landscape
// B piece, under the map's tiles, hides nothing of the map. The rule is
// stricter on purpose: it keeps pieces of both layers, and a column
// either side, off every hazard of their lane, barriers too, so that each
// hazard stands out against the plain sky and not against scenery.

#include <string>
#include <vector>

#include "PlayRules.h"

namespace content::check {

// Columns kept clear between a landscape piece and a hazard on either
// side, so that a hazard's outline and a gap's edge stand clear of the
// scenery.
inline constexpr int kLandscapeMargin = 1;

// Every landscape piece of level `id` (decoded, its sets present) against
// the hazards of its lane: lane a or b, the upper or lower half of the map
// as the play scene splits it (PlayViews.h: rows * 16 / 2 pixels), the
// lane its position lies in, as the sight rule takes it. The hazards:
// deadly zones reaching down to the ground (a gap: one whose top lies in
// the ground, as a gap's bottom does), solid records standing on the
// ground (blocks) and barriers standing on it (a walker where it starts;
// spikes, a thrower, a flyer, named as playtables::barrierName() names
// them, PlayTables.h). A lane's ground is the 32 pixels (two rows) above
// its bottom edge: the map's last two rows in lane b; in lane a of an odd
// row count, whose bottom edge halves the middle row, from half-way down
// the row two above the middle one to half-way down the middle one (15
// rows: pixels 88 to 119). The piece's columns are those its animation
// (the piece's variant) draws over, measured on the built sprites of its
// sets; none of them, nor kLandscapeMargin columns either side, may hold
// a hazard. One problem per piece, naming the first hazard it meets:
// "level 1-2, lane b: landscape 1 at columns 97 to 99 covers a block at column 98".
std::vector<std::string> landscapeProblems(int id, const DecodedLevel& level);

}  // namespace content::check
