// Properties files, the two stores, the built-in table and System.getProperty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "DeviceProfile.h"
#include "HALDevice.h"
#include "HALProperties.h"
#include "HALString.h"
#include "JavaTestSupport.h"
#include "OwnProcess.h"
#include "VMTestEnv.h"
#include "java_lang_System.h"

namespace {

using java_test::show;

// The value of `key` in a store, or "<absent>".
std::u16string valueOf(int store, const std::u16string& key) {
  // Sizes the buffer from a first length call, since the get calls take a capacity in `n` and
  // write back the count; a negative length is how a missing key shows, and it becomes the marker
  // text instead of an empty value, so absent and empty can be told apart.
  const auto length = store == HAL_SYSTEM_PROPERTIES
                          ? HAL_getSystemPropertyLength(key.data(), static_cast<int32_t>(key.size()))
                          : HAL_getApplicationPropertyLength(key.data(), static_cast<int32_t>(key.size()));
  if (length < 0) return u"<absent>";
  std::u16string value(static_cast<size_t>(length), u'\0');
  // `n` goes in as the buffer's capacity and comes back as the characters written; it must then
  // equal the length call's answer, so the two calls agree on every key.
  int32_t n = length;
  const HALStatus status =
      store == HAL_SYSTEM_PROPERTIES
          ? HAL_getSystemProperty(key.data(), static_cast<int32_t>(key.size()), value.data(), &n)
          : HAL_getApplicationProperty(key.data(), static_cast<int32_t>(key.size()), value.data(), &n);
  EXPECT_EQ(status, HAL_OK);
  EXPECT_EQ(n, length);
  return value;
}

// Hands over the raw bytes with their length and no terminator, so bytes such as 0xE9 reach the
// parser as they are and the decoding rules in the cases below are tested on real bytes.
void addText(int store, const std::string& text) {
  HAL_addPropertiesText(store, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A program folder of its own with a "properties" folder in it, for the
// life of the object; then the program folder that was set before.
class PropertiesFolder {
 public:
  // The folder name carries the process id, so test processes running at the same time do not
  // share or delete each other's files.
  PropertiesFolder() {
    root_ = std::filesystem::temp_directory_path() / ("jme-props-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "properties");
    // After this, a load reads the files written into root/properties.
    DeviceProfile::instance().setProgramDirectory(root_.string());
  }
  // Restores the saved folder before deleting the tree, so later tests load from where they did
  // before.
  ~PropertiesFolder() {
    DeviceProfile::instance().setProgramDirectory(previous_);
    std::filesystem::remove_all(root_);
  }
  // Binary mode keeps "\r\n" in the text byte for byte on every platform; the CRLF lines in the
  // system file rely on this.
  void write(const char* name, const std::string& text) {
    std::ofstream(root_ / "properties" / name, std::ios::binary) << text;
  }

 private:
  // A default member initializer runs before the constructor body, so this captures the folder
  // before the constructor replaces it.
  const std::string previous_ = DeviceProfile::instance().programDirectory();
  std::filesystem::path root_;
};

// Every test starts from empty stores and leaves them empty. The built-in
// table is made once per process from the device's facts: the tests of it
// run in a process of their own.
class Properties : public testing::Test {
 protected:
  // Freeing in both SetUp and TearDown keeps stores filled by one test from showing in the counts
  // of the next.
  void SetUp() override { HAL_freeProperties(); }
  void TearDown() override { HAL_freeProperties(); }
};

// `text` is the raw bytes of one line; `key` and `value` are what the application store should
// then hold.
struct LineCase {
  const char* text;
  const char16_t* key;
  const char16_t* value;
};

TEST_F(Properties, LinesBecomeKeysAndValues) {
  // Worked cases: in "k:x" the skipped character is the x, leaving an empty value; "\xE2\x82" is a
  // three-byte UTF-8 sequence cut short, so each byte becomes the code unit of the same value; the
  // leading EF BB BF is the UTF-8 byte order mark and is dropped from the key.
  const LineCase cases[] = {
      {"MIDlet-1: A, B, C\n", u"MIDlet-1", u"A, B, C"},
      {"k:value\n", u"k", u"alue"},             // the character after the colon is skipped
      {"k:  value\n", u"k", u" value"},         // only one blank is
      {"k: last", u"k", u"last"},               // no line end: the last character stays
      {"k: crlf\r\n", u"k", u"crlf"},
      {"k: inner\rcr\n", u"k", u"inner\rcr"},   // a lone CR is text
      {" k : v\n", u" k ", u"v"},               // blanks before the colon belong to the key
      {"k: a:b\n", u"k", u"a:b"},               // the first colon splits
      {"k:\n", u"k", u""},
      {"k: \n", u"k", u""},
      {"k:x", u"k", u""},
      {": v\n", u"", u"v"},
      {"name: caf\xC3\xA9\n", u"name", u"caf\u00e9"},
      {"name: caf\xE9\n", u"name", u"caf\u00e9"},             // not UTF-8: Latin-1
      {"name: \xE2\x82\n", u"name", u"\u00e2\u0082"},          // a cut sequence: Latin-1 bytes
      {"name: \xC0\xAF\n", u"name", u"\u00c0\u00af"},          // overlong: Latin-1 bytes
      {"name: \xF0\x9F\x98\x80\n", u"name", u"\U0001F600"},    // beyond 16 bits: a surrogate pair
      {"\xEF\xBB\xBFMIDlet-Name: Bom\n", u"MIDlet-Name", u"Bom"},
  };
  for (const LineCase& c : cases) {
    // Freed per case so the count of 1 checks that each line gives exactly one entry, not one
    // added to the last case's.
    HAL_freeProperties();
    addText(HAL_APPLICATION_PROPERTIES, c.text);
    EXPECT_EQ(HAL_getPropertyCount(HAL_APPLICATION_PROPERTIES), 1) << c.text;
    EXPECT_EQ(show(valueOf(HAL_APPLICATION_PROPERTIES, c.key)), show(c.value)) << c.text;
  }
}

// The bare line, the empty line and the CRLF-only line have no colon and add nothing, so the count
// is 2; the 10000-character value checks that a long line is kept in full and that the line after
// it still parses.
TEST_F(Properties, LinesWithoutColonAreSkippedAndLongLinesReadWhole) {
  const std::string longValue(10000, 'x');
  addText(HAL_SYSTEM_PROPERTIES, "no colon\n\n\r\nlong: " + longValue + "\nafter: 1\n");
  EXPECT_EQ(HAL_getPropertyCount(HAL_SYSTEM_PROPERTIES), 2);
  // Every character is 'x', so widening each byte to char16_t gives the expected text.
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"long"), std::u16string(longValue.begin(), longValue.end()));
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"after"), u"1");
}

// The second MIDlet-Name replaces the first, the lower-case key is a separate entry, a prefix of a
// key finds nothing, and the application store's entries are not seen in the system store.
TEST_F(Properties, LaterLinesWinAndKeysMatchExactly) {
  addText(HAL_APPLICATION_PROPERTIES, "MIDlet-Name: A\nMIDlet-Name: B\nmidlet-name: c\n");
  EXPECT_EQ(valueOf(HAL_APPLICATION_PROPERTIES, u"MIDlet-Name"), u"B");
  EXPECT_EQ(valueOf(HAL_APPLICATION_PROPERTIES, u"midlet-name"), u"c");
  EXPECT_EQ(valueOf(HAL_APPLICATION_PROPERTIES, u"MIDlet-Nam"), u"<absent>");
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"MIDlet-Name"), u"<absent>");
}

TEST_F(Properties, ReadsReportTheirErrors) {
  addText(HAL_SYSTEM_PROPERTIES, "key: value\n");
  char16_t buffer[8] = {};
  // A capacity of 3 for the five-character value still returns HAL_OK: the value is cut to "val"
  // and `n` reports 3.
  int32_t n = 3;
  EXPECT_EQ(HAL_getSystemProperty(u"key", 3, buffer, &n), HAL_OK);  // cut to the buffer
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::u16string(buffer, 3), u"val");
  n = 8;
  // A missing key gives HAL_NOT_FOUND_ERR from the get and -1 from the length call.
  EXPECT_EQ(HAL_getSystemProperty(u"nokey", 5, buffer, &n), HAL_NOT_FOUND_ERR);
  EXPECT_EQ(HAL_getSystemPropertyLength(u"nokey", 5), -1);
  // A null key with a nonzero length is rejected by both calls.
  EXPECT_EQ(HAL_getSystemProperty(nullptr, 1, buffer, &n), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_getSystemPropertyLength(nullptr, 1), -1);
  EXPECT_EQ(HAL_getSystemProperty(u"key", 3, buffer, nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
  n = 4;
  EXPECT_EQ(HAL_getSystemProperty(u"key", 3, nullptr, &n), HAL_ILLEGAL_ARGUMENT_ERR);
  // A null buffer is accepted only with a capacity of zero; `n` then stays 0.
  n = 0;
  EXPECT_EQ(HAL_getSystemProperty(u"key", 3, nullptr, &n), HAL_OK);
  EXPECT_EQ(n, 0);
  n = -1;
  // A negative capacity is rejected, and a negative key length makes the length call report -1.
  EXPECT_EQ(HAL_getSystemProperty(u"key", 3, buffer, &n), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_getSystemPropertyLength(u"key", -3), -1);
}

TEST_F(Properties, FilesFillTheStoresAndDeviceEntriesComeLast) {
  PropertiesFolder folder;
  folder.write("sys.prop", "os.arch: x86\r\nWinceDisplayOrientation0: rotate90cw\r\n");
  folder.write("app.prop", "MIDlet-Name: Game\nMIDlet-1: Game, /i.png, main.CommonMIDlet");
  HAL_loadProperties();
  // The file's two lines plus the six entries a load adds even with no files (the next test counts
  // them); os.arch then reads the device's value instead of the file's x86, since the device
  // entries are added after the file.
  EXPECT_EQ(HAL_getPropertyCount(HAL_SYSTEM_PROPERTIES), 2 + 6);
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"os.arch"), u"arm");
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"WinceDisplayOrientation0"), u"rotate90cw");
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"device.manufacturer"), HAL_getManufacturer());
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"os.name"), u"WinCE (WM PocketPC)");
  EXPECT_EQ(valueOf(HAL_SYSTEM_PROPERTIES, u"os.version"), u"5.2");
  EXPECT_EQ(valueOf(HAL_APPLICATION_PROPERTIES, u"MIDlet-1"), u"Game, /i.png, main.CommonMIDlet");
  // The name comes from the application store's MIDlet-Name; the returned string must be released.
  HALString* name = HAL_getMIDletName();
  EXPECT_EQ(std::u16string(name->chars()), u"Game");
  HALString::release(name);

  // Loading again starts from empty stores.
  HAL_loadProperties();
  // Two, not four: the second load drops the first load's entries before reading the files again.
  EXPECT_EQ(HAL_getPropertyCount(HAL_APPLICATION_PROPERTIES), 2);
  HAL_freeProperties();
  EXPECT_EQ(HAL_getPropertyCount(HAL_SYSTEM_PROPERTIES), 0);
  EXPECT_EQ(HAL_getPropertyCount(HAL_APPLICATION_PROPERTIES), 0);
}

TEST_F(Properties, MissingFilesLeaveEmptyStoresAndTheDefaultName) {
  PropertiesFolder folder;
  HAL_loadProperties();
  EXPECT_EQ(HAL_getPropertyCount(HAL_SYSTEM_PROPERTIES), 6);
  EXPECT_EQ(HAL_getPropertyCount(HAL_APPLICATION_PROPERTIES), 0);
  HALString* name = HAL_getMIDletName();
  // With no MIDlet-Name, a fixed default name is returned.
  EXPECT_EQ(std::u16string(name->chars()), u"_TQ_set_your_MIDlet-Name");
  HALString::release(name);
  // An empty name counts as none.
  addText(HAL_APPLICATION_PROPERTIES, "MIDlet-Name: \n");
  name = HAL_getMIDletName();
  EXPECT_EQ(std::u16string(name->chars()), u"_TQ_set_your_MIDlet-Name");
  HALString::release(name);
}

TEST_F(Properties, BuiltinTableAndSystemGetProperty) {
  // Runs in a separate process because the built-in table is made once per process from the facts
  // set just below, which must be in place before VMTestEnv::start.
  inOwnProcess([] {
    DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.uniqueId = std::vector<uint8_t>(20, 0xA5); });
    DeviceProfile::instance().setLanguageId(u"0410");
    VMTestEnv::start();
    // The file gives a profiles entry that the built-in table also has, and from.file, which only
    // the file has: getProperty looks in the built-in table first and falls back to the stores.
    addText(HAL_SYSTEM_PROPERTIES, "microedition.profiles: MIDP-1.0\nfrom.file: yes\n");
    std::u16string id = u"Wind";
    // The expected id is the prefix followed by each of the 20 bytes as two lowercase hex digits.
    for (int i = 0; i < 20; ++i) id += u"a5";
    const struct {
      const char* key;
      std::u16string value;
    } cases[] = {
        {"microedition.configuration", u"CLDC-1.1"},
        {"microedition.platform", u"RavelstoneBrume/PLATFORM_BRIDGE_VERSION"},
        {"microedition.encoding", u"UTF-8"},
        {"microedition.profiles", u"MIDP-2.0"},  // the built-in table comes first
        {"microedition.locale", u"it-it"},
        {"microedition.commports", u""},
        {"microedition.hostname", u""},
        {"javax.microedition.io.Connector.protocolpath", u"com.ravelstone.brume.midp.io.protocol"},
        {"com.ravelstone.brume.software.version", u"PLATFORM_BRIDGE_VERSION"},
        {"com.ravelstone.brume.hal.platform", u"WindowsMobile"},
        {"com.ravelstone.brume.hal.version", u"1"},
        {"com.ravelstone.brume.hal.uniqueid", id},
        {"from.file", u"yes"},
    };
    for (const auto& c : cases) {
      VMPtr<java::lang::String> value = java::lang::System::getProperty(java::lang::String::_VM_fromUTF8(c.key));
      // ASSERT ends the lambda on the first null, so a missing property stops the remaining cases.
      ASSERT_FALSE(value.isNull()) << c.key;
      EXPECT_EQ(show(java_test::text(value)), show(c.value)) << c.key;
    }
    // A key in neither the table nor the stores gives a null string.
    EXPECT_TRUE(java::lang::System::getProperty(java::lang::String::_VM_fromUTF8("absent")).isNull());
    // The same pointer both times: the table is built once and kept.
    EXPECT_EQ(HAL_getBuiltinProperties(), HAL_getBuiltinProperties());
  });
}

TEST_F(Properties, NoDeviceIdAndNoLocaleGiveNoEntries) {
  inOwnProcess([] {
    // With no unique id and an empty language id, the uniqueid and locale entries are left out of
    // the table rather than stored empty.
    DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.uniqueId = std::nullopt; });
    DeviceProfile::instance().setLanguageId(u"");
    VMTestEnv::start();
    HALStringMap* table = HAL_getBuiltinProperties();
    EXPECT_EQ(HAL_findBuiltinProperty(table, "com.ravelstone.brume.hal.uniqueid"), nullptr);
    EXPECT_EQ(HAL_findBuiltinProperty(table, "microedition.locale"), nullptr);
    EXPECT_STREQ(HAL_findBuiltinProperty(table, "microedition.encoding"), "UTF-8");
    // A null table finds nothing, even for a key every table has.
    EXPECT_EQ(HAL_findBuiltinProperty(nullptr, "microedition.encoding"), nullptr);
  });
}

}  // namespace
