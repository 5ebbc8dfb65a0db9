/*
 * Plays a level by its stored solution: reads the taps from the game content folder, steps up to
 * each tap still to come, taps the HUD region it names, then steps until the play state reaches
 * the results tally.
 */
#include "SolutionPlay.h"

#include <filesystem>
#include <vector>

namespace gameplay {

namespace {

constexpr int32_t kResultsState = 4;

}  // namespace

PlayRegion solutionRegion(gamecontent::TapRegion region) {
  switch (region) {
    case gamecontent::TapRegion::AJump:
      return PlayRegion::kJumpA;
    case gamecontent::TapRegion::ADrop:
      return PlayRegion::kDropA;
    case gamecontent::TapRegion::BJump:
      return PlayRegion::kJumpB;
    // Any region other than the three named ones maps to B's drop.
    default:
      return PlayRegion::kDropB;
  }
}

bool playSolutionToResults(GameDriver& game, int32_t level, int32_t frame, int32_t framesAfterTaps) {
  const std::filesystem::path gameContent = std::filesystem::path(JME_SOURCE_DIR) / "tools/content/game";
  const std::vector<gamecontent::Tap> taps = gamecontent::readSolution(gamecontent::solutionPath(gameContent, level));
  for (const gamecontent::Tap& tap : taps) {
    // Example: from frame 0, a tap at frame 10 steps 8 frames, taps, and leaves frame at 9; a
    // following tap also at frame 10 then has 8 < 9 and is skipped.
    if (tap.frame - 2 < frame) continue;  // its frame has passed
    if (tap.frame - 2 > frame && !game.step(tap.frame - 2 - frame)) return false;
    if (!game.tap(solutionRegion(tap.region))) return false;
    frame = tap.frame - 1;
  }
  return game.stepUntilPlayState(kResultsState, framesAfterTaps);
}

}  // namespace gameplay
