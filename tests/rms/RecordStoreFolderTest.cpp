// Where the record stores live when database/ beside the program cannot be
// made or written (an installed, read-only copy of the game): the user's
// data folder, said once on standard error; and a store change the disk
// refuses is said on standard error, naming the store and the cause, each
// time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CeFiles.h"
#include "HALRecordStore.h"
#include "RmsTestSupport.h"

namespace {

using namespace rms_test;
namespace fs = std::filesystem;

// XDG_DATA_HOME set to a folder of the test for its lifetime; the folder
// is removed at the end.
class DataHome {
 public:
  explicit DataHome(const fs::path& path) : path_(path) {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    if (hadOld_) {
      setenv("XDG_DATA_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  // The database folder the stores go to ("_TQ_set_your_MIDlet-Name": the
  // tests load no application properties).
  fs::path database() const { return path_ / "jme" / "_TQ_set_your_MIDlet-Name" / "database"; }

 private:
  fs::path path_;
  std::string old_;
  bool hadOld_ = false;
};

HALStatus openStore(const std::u16string& name, HALRecordStore** store) {
  return HAL_openRecordStore(store, name.data(), static_cast<int32_t>(name.size()), 1);
}

HALStatus addText(HALRecordStore* store, const std::string& text) {
  int32_t id = 0;
  const std::vector<uint8_t> data = bytes(text);
  return HAL_addRecord(store, &id, data.data(), static_cast<int32_t>(data.size()));
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The folder beside the program cannot be made (a file in its way; an
// installed copy's read-only folder, as a user other than root sees it):
// the stores go to the user's data folder, said once.
TEST(RecordStoreFolder, AnUnusableFolderBesideTheProgramMovesTheStoresToTheUsersDataFolder) {
  struct Case {
    const char* what;
    bool readOnly;
  };
  for (const Case& c : {Case{"a file in the way", false}, Case{"a read-only program folder", true}}) {
    SCOPED_TRACE(c.what);
    if (c.readOnly && geteuid() == 0) {
      std::cout << "skipped: root writes into read-only folders\n";
      continue;
    }
    ProgramFolder folder;
    const DataHome home(folder.root().string() + "-home");
    if (c.readOnly) {
      fs::permissions(folder.root(), fs::perms::owner_write, fs::perm_options::remove);
    } else {
      std::ofstream(folder.database()) << "not a folder";
    }
    HAL_initRecordStores();
    testing::internal::CaptureStderr();
    HALRecordStore* a = nullptr;
    HALRecordStore* b = nullptr;
    EXPECT_EQ(openStore(u"a", &a), HAL_OK);
    EXPECT_EQ(addText(a, "kept"), HAL_OK);
    EXPECT_EQ(openStore(u"b", &b), HAL_OK);
    EXPECT_EQ(HAL_getNumRecordStores(), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    HAL_closeRecordStore(a);
    HAL_closeRecordStore(b);
    fs::permissions(folder.root(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(fileBytes(home.database() / "store-a" / "record-1.bin"), bytes("kept"));
    EXPECT_TRUE(fs::is_directory(home.database() / "store-b"));
    EXPECT_EQ(countOf(said, "\n"), 1u) << said;
    EXPECT_NE(said.find(folder.database().string()), std::string::npos) << said;
    EXPECT_NE(said.find(home.database().string()), std::string::npos) << said;
  }
}

// Neither folder can be made: said once; each store that cannot be made is
// said, with the store's name and the cause.
TEST(RecordStoreFolder, WithNoFolderToWriteEveryFailedStoreIsSaid) {
  ProgramFolder folder;
  std::ofstream(folder.database()) << "not a folder";
  const DataHome home(folder.root().string() + "-home");
  std::ofstream(folder.root().string() + "-home") << "not a folder either";
  HAL_initRecordStores();
  testing::internal::CaptureStderr();
  HALRecordStore* store = nullptr;
  EXPECT_NE(openStore(u"a", &store), HAL_OK);
  EXPECT_NE(openStore(u"a", &store), HAL_OK);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countOf(said, "progress will not be kept"), 1u) << said;
  EXPECT_EQ(countOf(said, "record store \"a\" could not be written: cannot make " + folder.database().string() +
                              ": Not a directory"),
            2u)
      << said;
}

// A change the disk refuses (a full disk, a failing one) is said each time,
// naming the store and the file operation that failed and why.
TEST(RecordStoreFolder, EveryRefusedChangeIsSaidWithTheStoreAndTheCause) {
  ProgramFolder folder;
  HAL_initRecordStores();
  HALRecordStore* store = nullptr;
  ASSERT_EQ(openStore(u"best", &store), HAL_OK);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    CeFiles::failStepAfter(0);
    EXPECT_EQ(addText(store, "lost"), HAL_IO_ERR);
    CeFiles::resume();
  }
  EXPECT_EQ(addText(store, "kept"), HAL_OK);
  const std::string said = testing::internal::GetCapturedStderr();
  HAL_closeRecordStore(store);
  const std::string line = "jme: record store \"best\" could not be written: cannot write " +
                           (folder.store("best") / ".tmp-record-1.bin").string() + ": Input/output error\n";
  EXPECT_EQ(said, line + line);
}

}  // namespace
