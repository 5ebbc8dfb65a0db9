#include "SharedLevelPlay.h"

#include "Manifest.h"
#include "ManifestBuilder.h"
#include "PackFixtures.h"
#include "VMTestEnv.h"

namespace gamecontenttest {

LevelPlay& sharedPlay() {
  // The program folder, with the rsc/ built for it, is a static object:
  // it is removed at exit. The VM and the player stay for the process's
  // life (nothing of them is torn down at exit); the static pointer keeps
  // the player reachable.
  static LevelPlay* const play = [] {
    VMTestEnv::start();
    static const pack_fixtures::ProgramFolder folder;
    content::buildResourceFolder(content::readManifest(kGame / "manifest.txt"), folder.root() / "rsc");
    return new LevelPlay();
  }();
  return *play;
}

}  // namespace gamecontenttest
