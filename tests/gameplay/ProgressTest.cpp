// Saved progress across runs of the whole game: seeded stores read back
// after a restart; short stores are written back whole at the start; a
// SIGKILL at a random moment (during the start-up's writes, or at a random
// frame after them; during or after the saves of a level's end, over stores
// of one record or of two) leaves every store old or new, whole, and the
// game starts again from what is there; and a copy whose folder cannot
// take the stores keeps its progress in the user's data folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameDriver.h"
#include "SolutionPlay.h"
#include "GameRules.h"

using gameplay::Bytes;
using gameplay::GameDriver;
using gameplay::Probe;

namespace {

constexpr size_t kSizes[gamerules::kRecords] = {gamerules::kUnlockBytes, gamerules::kProgressBytes,
                                               gamerules::kBestBytes};

// Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
// Progress of a player some way in: tier 1 open, group 2's stages 0 and 3
// open, levels finished with grades.
Bytes seededUnlocks() {
  Bytes b(gamerules::kUnlockBytes);
  b[0] = b[1] = 1;
  b[5] = b[25] = b[28] = 1;
  return b;
}
Bytes seededProgress() {
  Bytes b(gamerules::kProgressBytes);
  b[0] = b[10] = b[125] = 1;
  return b;
}
Bytes seededBest() {
  Bytes b(gamerules::kBestBytes);
  b[3] = 3;    // level 0
  b[43] = 2;   // level 10
  b[203] = 1;  // level 50
  return b;
}

// The probe's digits of a saved array's elements from its stored bytes:
// flags one byte each, grades big-endian ints.
std::string digitsOf(int32_t store, const Bytes& bytes) {
  std::string out;
  if (store == gamerules::kBestRecord) {
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) out += std::to_string(bytes[i + 3]);
  } else {
    // Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
    const size_t count = store == 0 ? 55 : 262;
    for (size_t i = 0; i < count; ++i) out += bytes[i] ? '1' : '0';
  }
  return out;
}

const char* const kArrays[3] = {"unlocks", "progress", "best"};

// The game started again: its saved arrays are `stores`, which are on disk
// whole (written back when they were short); then it closes.
void startsWithTheStores(GameDriver& game, const Bytes (&stores)[3]) {
  ASSERT_TRUE(game.start());
  const Probe p = game.probe();
  for (int32_t store = 0; store < gamerules::kRecords; ++store) {
    EXPECT_EQ(p.text(kArrays[store]), digitsOf(store, stores[store])) << kArrays[store];
    EXPECT_EQ(game.record(store), stores[store]) << kArrays[store];
  }
  ASSERT_TRUE(game.close());
  EXPECT_EQ(game.wait(), 0);
}

TEST(Progress, SeededStoresReadBackAcrossARestart) {
  const Bytes seeded[3] = {seededUnlocks(), seededProgress(), seededBest()};
  GameDriver game;
  game.useFixturePacks();
  for (int32_t store = 0; store < gamerules::kRecords; ++store) game.seedRecord(store, seeded[store]);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.step(10));
    const Probe p = game.probe();
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      EXPECT_EQ(p.text(kArrays[store]), digitsOf(store, seeded[store])) << kArrays[store];
      EXPECT_EQ(game.record(store), seeded[store]) << "nothing written for whole stores";
    }
    ASSERT_TRUE(game.close());
    EXPECT_EQ(game.wait(), 0);
  }
}

TEST(Progress, ShortStoresAreWrittenBackWholeAtTheStart) {
  const Bytes whole[3] = {seededUnlocks(), seededProgress(), seededBest()};
  GameDriver game;
  game.useFixturePacks();
  const size_t cut[3] = {30, 100, 40};
  for (int32_t store = 0; store < gamerules::kRecords; ++store) {
    game.seedRecord(store, Bytes(whole[store].begin(), whole[store].begin() + static_cast<ptrdiff_t>(cut[store])));
  }
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.step(1));
  const Probe p = game.probe();
  for (int32_t store = 0; store < gamerules::kRecords; ++store) {
    SCOPED_TRACE(kArrays[store]);
    Bytes expected(whole[store].begin(), whole[store].begin() + static_cast<ptrdiff_t>(cut[store]));
    expected.resize(kSizes[store]);
    EXPECT_EQ(game.record(store), expected);
    EXPECT_EQ(p.text(kArrays[store]), digitsOf(store, expected));
  }
  ASSERT_TRUE(game.close());
  EXPECT_EQ(game.wait(), 0);
}

// How long after its start the program has written the last store when it
// starts without any: the kills aim round that moment.
std::chrono::microseconds timeToTheLastWrite() {
  using Clock = std::chrono::steady_clock;
  GameDriver game;
  game.useFixturePacks();
  const auto start = Clock::now();
  game.process().start();
  const std::filesystem::path last = game.folder() / "database" / "store-2" / "record-1.bin";
  std::error_code error;
  while (Clock::now() - start < std::chrono::seconds(20) && std::filesystem::file_size(last, error) != 1000) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  kill(game.process().pid(), SIGKILL);
  game.wait();
  return took;
}

// Odd seeds start from short stores (written back at the start), even ones
// from none (made fresh); the kill comes at a random moment round the
// start-up's writes, or at a random frame once the game runs.
TEST(Progress, ASigkillAtARandomMomentLeavesEveryStoreOldOrNew) {
  const int64_t writes = timeToTheLastWrite().count();
  const Bytes whole[3] = {seededUnlocks(), seededProgress(), seededBest()};
  // Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
  Bytes fresh[3] = {Bytes(110), Bytes(gamerules::kProgressBytes), Bytes(gamerules::kBestBytes)};
  fresh[0][0] = fresh[0][5] = 1;
  const size_t cut[3] = {30, 100, 40};
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    GameDriver game;
    game.useFixturePacks();
    const bool seeded = seed % 2 == 1;
    Bytes before[3], after[3];
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      if (seeded) {
        before[store] = Bytes(whole[store].begin(), whole[store].begin() + static_cast<ptrdiff_t>(cut[store]));
        game.seedRecord(store, before[store]);
        after[store] = before[store];
        after[store].resize(kSizes[store]);
      } else {
        after[store] = fresh[store];
      }
    }
    if (random() % 4 != 0) {
      game.process().start();
      std::this_thread::sleep_for(std::chrono::microseconds(writes / 2 + random() % (writes * 3 / 4 + 1)));
    } else {
      ASSERT_TRUE(game.start());
      game.process().send("step " + std::to_string(random() % 60));
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    }
    ASSERT_EQ(kill(game.process().pid(), SIGKILL), 0);
    EXPECT_EQ(game.wait(), -1);
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      SCOPED_TRACE(kArrays[store]);
      const Bytes now = game.record(store);
      EXPECT_TRUE(now == before[store] || now == after[store]) << now.size() << " bytes";
    }
    // The game starts again from what is there and has the whole stores.
    startsWithTheStores(game, after);
  }
}

// The level end's saves come in the tally's recording frame: from the
// main menu to stage 0 of group 0, played by its solution to its results
// and stepped to the gate before that frame; false when it is not reached.
bool toTheLevelEndsSaves(GameDriver& game) {
  constexpr int64_t kResults = 4, kRecord = 28;
  if (!game.start() || !game.toMainMenu() || !game.playLevel(0, 0, 0) || !gameplay::playSolutionToResults(game, 0)) {
    return false;
  }
  for (int i = 0; i < 400; ++i) {
    const Probe p = game.probe();
    if (p.playState() == kResults && p.subStep() == kRecord) return true;
    if (!game.step(1)) return false;
  }
  return false;
}

// How long the level end's recording frame takes, in microseconds (the
// kills spread round it); -1 when the frame is not reached.
int64_t recordingFrameMicros() {
  GameDriver game;
  game.useBuiltRsc();
  if (!toTheLevelEndsSaves(game)) return -1;
  const auto start = std::chrono::steady_clock::now();
  if (!game.step(1)) return -1;
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_TRUE(game.close());
  EXPECT_EQ(game.wait(), 0);
  return took.count();
}

// Earlier progress: group 2 open, levels 10 and 30 done, level 10 with
// grade 2; nothing of level 0.
void earlierProgress(Bytes (&stores)[3]) {
  // Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
  stores[0] = Bytes(110);
  stores[1] = Bytes(gamerules::kProgressBytes);
  stores[2] = Bytes(gamerules::kBestBytes);
  stores[0][0] = stores[0][5] = stores[0][25] = 1;
  stores[1][10] = stores[1][30] = 1;
  stores[2][43] = 2;
}

// A SIGKILL while the level end writes its grade, its flags and the next
// unlock (the recording frame, killed after a random part of its time), or
// at a random frame after it: each store holds what it held before the
// level or all of what the level end wrote, and the game starts again with
// the whole stores. Odd seeds start from stores of earlier progress, even
// ones from fresh stores.
TEST(Progress, ASigkillDuringOrAfterTheLevelEndsSavesLeavesEveryStoreOldOrNew) {
  GAMEPLAY_REQUIRE_PLAYABLE(gameplay::Content::kBuiltRsc);
  const int64_t recording = recordingFrameMicros();
  ASSERT_GE(recording, 0);
  Bytes earlier[3];
  earlierProgress(earlier);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    GameDriver game;
    game.useBuiltRsc();
    if (seed % 2 == 1) {
      for (int32_t store = 0; store < gamerules::kRecords; ++store) game.seedRecord(store, earlier[store]);
    }
    ASSERT_TRUE(toTheLevelEndsSaves(game));
    Bytes before[3], after[3];
    for (int32_t store = 0; store < gamerules::kRecords; ++store) before[store] = after[store] = game.record(store);
    // Stage 0 of group 0 with all fifteen items: grade 3, the level and
    // its perfect flag, stage 1 open.
    // Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
    after[0][6] = 1;
    after[1][0] = after[1][125] = 1;
    after[2][3] = 3;
    if (random() % 3 != 0) {
      game.process().send("step 1");
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (recording + 1)));
    } else {
      ASSERT_TRUE(game.step(1 + static_cast<int32_t>(random() % 60)));
    }
    ASSERT_EQ(kill(game.process().pid(), SIGKILL), 0);
    EXPECT_EQ(game.wait(), -1);
    Bytes now[3];
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      SCOPED_TRACE(kArrays[store]);
      now[store] = game.record(store);
      EXPECT_TRUE(now[store] == before[store] || now[store] == after[store]) << now[store].size() << " bytes";
    }
    startsWithTheStores(game, now);
  }
}

// The store written as records of the given sizes (the rest of the bytes
// in the last), as a store saved in pieces holds them.
void seedPieces(GameDriver& game, int32_t store, const Bytes& bytes, size_t firstPiece) {
  const std::filesystem::path folder = game.folder() / "database" / ("store-" + std::to_string(store));
  std::filesystem::create_directories(folder);
  const Bytes pieces[2] = {Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(firstPiece)),
                           Bytes(bytes.begin() + static_cast<ptrdiff_t>(firstPiece), bytes.end())};
  for (int id = 1; id <= 2; ++id) {
    std::ofstream(folder / ("record-" + std::to_string(id) + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pieces[id - 1].data()), static_cast<std::streamsize>(pieces[id - 1].size()));
  }
}

// The store's bytes as the game reads them: its record files back to back,
// in id order.
Bytes storeBytes(const std::filesystem::path& database, int32_t store) {
  Bytes out;
  const std::filesystem::path folder = database / ("store-" + std::to_string(store));
  for (int id = 1; std::filesystem::exists(folder / ("record-" + std::to_string(id) + ".bin")); ++id) {
    std::ifstream in(folder / ("record-" + std::to_string(id) + ".bin"), std::ios::binary);
    out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// Everything in the database folder that is not a store of the game or one
// of its files: a pending save or a temporary file left behind.
std::vector<std::string> leftovers(const std::filesystem::path& database) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(database)) {
    const std::string name = e.path().filename().string();
    const bool store = e.is_directory() && (name == "store-0" || name == "store-1" || name == "store-2");
    const bool file = !e.is_directory() && name.rfind(".tmp-", 0) != 0;
    if (!store && !file) found.push_back(e.path().lexically_relative(database).string());
  }
  return found;
}

// A SIGKILL at a random moment round the level end's saves, over stores
// held as two records each (a save then replaces more than one record) and
// over stores of one record: started again, the game has each store old
// or new, never a mix, and has left each whole on disk with nothing of an
// unfinished save beside it.
TEST(Progress, ASigkillRoundTheLevelEndOverOneOrTwoRecordStoresLeavesEveryStoreOldOrNew) {
  GAMEPLAY_REQUIRE_PLAYABLE(gameplay::Content::kBuiltRsc);
  const int64_t recording = recordingFrameMicros();
  ASSERT_GE(recording, 0);
  Bytes before[3];
  earlierProgress(before);
  Bytes after[3] = {before[0], before[1], before[2]};
  // Literal on purpose: the stored layout, pinned so that a changed GameRules.h constant fails here.
  after[0][6] = 1;
  after[1][0] = after[1][125] = 1;
  after[2][3] = 3;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const bool twoRecords = seed % 3 != 0;
    GameDriver game;
    game.useBuiltRsc();
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      if (twoRecords) {
        seedPieces(game, store, before[store], 1 + random() % (before[store].size() - 1));
      } else {
        game.seedRecord(store, before[store]);
      }
    }
    ASSERT_TRUE(toTheLevelEndsSaves(game));
    // Kill in the recording frame after a random part of its time (its saves
    // through a pending store take longer), or a few frames later.
    if (random() % 4 != 0) {
      game.process().send("step 1");
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * recording + 1)));
    } else {
      ASSERT_TRUE(game.step(1 + static_cast<int32_t>(random() % 10)));
    }
    ASSERT_EQ(kill(game.process().pid(), SIGKILL), 0);
    EXPECT_EQ(game.wait(), -1);

    ASSERT_TRUE(game.start());
    const Probe p = game.probe();
    Bytes seen[3];
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      SCOPED_TRACE(kArrays[store]);
      const std::string digits = p.text(kArrays[store]);
      EXPECT_TRUE(digits == digitsOf(store, before[store]) || digits == digitsOf(store, after[store])) << digits;
      seen[store] = digits == digitsOf(store, after[store]) ? after[store] : before[store];
    }
    ASSERT_TRUE(game.close());
    EXPECT_EQ(game.wait(), 0);
    const std::filesystem::path database = game.folder() / "database";
    for (int32_t store = 0; store < gamerules::kRecords; ++store) {
      EXPECT_EQ(storeBytes(database, store), seen[store]) << kArrays[store];
    }
    EXPECT_EQ(leftovers(database), std::vector<std::string>());
  }
}

// XDG_DATA_HOME set to a folder beside the game's for the test's lifetime.
class DataHome {
 public:
  explicit DataHome(const std::filesystem::path& path) : path_(path) { setenv("XDG_DATA_HOME", path.c_str(), 1); }
  ~DataHome() {
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // jme/<MIDlet-Name>/database in it (each run of the driver has a name of
  // its own).
  std::filesystem::path database() const {
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(path_ / "jme", error)) return e.path() / "database";
    return path_ / "jme" / "<none>";
  }

 private:
  std::filesystem::path path_;
};

// An installed copy: the program's folder cannot take database/ (read-only
// to a player, or a file in the way). The game plays a level, keeps its
// progress in the user's data folder, says so, and has it again at the
// next start.
TEST(Progress, AProgramFolderThatCannotTakeTheStoresKeepsTheProgressInTheUsersDataFolder) {
  GAMEPLAY_REQUIRE_PLAYABLE(gameplay::Content::kBuiltRsc);
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only folder" : "a file in the way");
    if (readOnly && geteuid() == 0) {
      std::cout << "skipped: root writes into read-only folders\n";
      continue;
    }
    GameDriver game;
    game.useBuiltRsc();
    const DataHome home(game.folder().string() + "-home");
    if (readOnly) {
      std::filesystem::permissions(game.folder(), std::filesystem::perms::all, std::filesystem::perm_options::remove);
      std::filesystem::permissions(game.folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                   std::filesystem::perm_options::add);
    } else {
      std::ofstream(game.folder() / "database") << "in the way";
    }
    ASSERT_TRUE(toTheLevelEndsSaves(game));
    ASSERT_TRUE(game.step(2));
    ASSERT_TRUE(game.close());
    EXPECT_EQ(game.wait(), 0);
    const Bytes unlocks = storeBytes(home.database(), 0);
    const Bytes best = storeBytes(home.database(), 2);
    ASSERT_EQ(unlocks.size(), 110u);
    ASSERT_EQ(best.size(), 1000u);
    EXPECT_EQ(unlocks[6], 1) << "stage 1 open";
    EXPECT_EQ(best[3], 3) << "grade 3";
    ASSERT_TRUE(game.start());
    const Probe p = game.probe();
    EXPECT_EQ(p.text("unlocks").substr(0, 7), "1000011");
    EXPECT_EQ(p.text("best").substr(0, 1), "3");
    ASSERT_TRUE(game.close());
    EXPECT_EQ(game.wait(), 0);
    std::filesystem::permissions(game.folder(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
  }
}

}  // namespace
