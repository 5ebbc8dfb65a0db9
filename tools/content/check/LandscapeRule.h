#pragma once

// The play-level rule's part about landscape pieces: a piece is scenery
// drawn over the map (landscape on the map layer, landscape B on the front
// layer), so where it covers a hazard the player cannot see the hazard.

#include <string>
#include <vector>

#include "PlayRules.h"

namespace content::check {

// Columns kept clear between a landscape piece and a hazard on either
// side, so that a hazard's outline and a gap's edge stay in view.
inline constexpr int kLandscapeMargin = 1;

// Every landscape piece of level `id` (decoded, its sets present) against
// the hazards of its lane (the upper or lower half of the map, lane a or
// b; its ground on the half's last two rows): deadly zones (a gap is
// one on the lane's bottom row), solid records standing on the ground
// (blocks) and barriers standing on the ground (a walker where it
// starts). The piece's columns are those its animation (the piece's
// variant) draws over, measured on the built sprites of its sets; none
// of them, nor kLandscapeMargin columns either side, may hold a hazard.
// One problem per piece, naming the first hazard it meets:
// "level 1-2, lane b: landscape 1 at columns 97 to 99 covers a block at column 98".
std::vector<std::string> landscapeProblems(int id, const DecodedLevel& level);

}  // namespace content::check
