#include "SharedLevelPlay.h"

#include <cstdlib>

#include "Manifest.h"
#include "ManifestBuilder.h"
#include "PackFixtures.h"
#include "VMTestEnv.h"

namespace gamecontenttest {

namespace {

const std::filesystem::path* sharedFolder = nullptr;
void removeSharedFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(*sharedFolder, ignored);
}

}  // namespace

LevelPlay& sharedPlay() {
  // The VM and its objects stay for the process's life (nothing of them is
  // torn down at exit); only the program folder, with the rsc/ built for
  // it, is removed then.
  static LevelPlay* play = [] {
    VMTestEnv::start();
    auto* folder = new pack_fixtures::ProgramFolder();
    content::buildResourceFolder(content::readManifest(kGame / "manifest.txt"), folder->root() / "rsc");
    sharedFolder = new std::filesystem::path(folder->root());
    std::atexit(removeSharedFolder);
    return new LevelPlay();
  }();
  return *play;
}

}  // namespace gamecontenttest
