#pragma once

// The level player (tools/content/check) of the test process: the game's
// resource folder built from its manifest into a program folder of its
// own, a test VM, and one player over them.

#include <filesystem>

#include "LevelPlay.h"

namespace gamecontenttest {

using content::check::kLevels;
using content::check::LevelPlay;
using content::check::PlayRun;

// The game's content sources.
inline const std::filesystem::path kGame = std::filesystem::path(JME_SOURCE_DIR) / "tools/content/game";

// The one of the test process (one VM, one controller).
LevelPlay& sharedPlay();

}  // namespace gamecontenttest
