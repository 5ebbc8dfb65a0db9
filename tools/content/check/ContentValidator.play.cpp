/*
 * Plays the game's levels only when each level resource from 0x0800 up to check::kLevels is in the
 * manifest, comes from the "game_level" generator and has no fault yet. Otherwise it returns
 * without playing any level. Each play problem is filed under its level's resource. An exception
 * from the play is filed under the first level.
 */
#include <algorithm>
#include <stdexcept>

#include "CheckSupport.h"
#include "ContentValidator.h"
#include "PlayChecks.h"

namespace content {

namespace {

constexpr int kFirstLevel = 0x0800;  // level n is resource 2048 + n
const char kLevelGenerator[] = "game_level";

}  // namespace

void ContentValidator::checkLevelPlay() {
  for (int n = 0; n < check::kLevels; ++n) {
    const ManifestResource* level = manifest_.find(kFirstLevel + n);
    // Returning rather than continuing means a single missing or hand-made level skips play for
    // all levels.
    if (!level || level->generator != kLevelGenerator) return;
    const bool faulty = std::any_of(faults_.begin(), faults_.end(),
                                    [&](const ContentFault& f) { return f.id == level->id; });
    if (faulty) return;  // its own fault tells why
  }
  try {
    check::LevelPlay play;
    for (const check::PlayProblem& p : check::levelPlayProblems(play, manifest_.folder)) {
      fault(*manifest_.find(kFirstLevel + p.level), p.text);
    }
  } catch (const std::exception& e) {
    fault(*manifest_.find(kFirstLevel), std::string("the levels cannot be played: ") + e.what());
  } catch (java::lang::Throwable* thrown) {
    fault(*manifest_.find(kFirstLevel), "the levels cannot be played: " + check::describe(thrown));
  }
}

}  // namespace content
