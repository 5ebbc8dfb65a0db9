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
