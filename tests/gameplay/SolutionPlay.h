// Plays a level by its solution (tools/content/game/levels) through the
// driver program, for the whole-game tests that need a level won with all
// its items: the first level asks for jumps of both runners to gather
// them, so doing nothing no longer earns its three stars.
#pragma once

#include <cstdint>

#include "GameDriver.h"
#include "PlayLevels.h"

namespace gameplay {

// The play HUD's region that a solution's tap names.
PlayRegion solutionRegion(gamecontent::TapRegion region);

// From playing frame `frame` of level `level` (0 right after playLevel),
// taps each solution tap still to come in the frame before its own (the
// scene sees a press in the frame after the tap's), then steps until the
// results tally: true there, false when a step failed or the tally did
// not come within `framesAfterTaps` frames of the last tap.
bool playSolutionToResults(GameDriver& game, int32_t level, int32_t frame = 0, int32_t framesAfterTaps = 1000);

}  // namespace gameplay
