// Device information, the device id, the model table and the quirks.
#include <gtest/gtest.h>

#include <string>

#include "HALDevice.h"
#include "DeviceProfile.h"
#include "HALProperties.h"
#include "OwnProcess.h"

namespace {

// Tests that set device facts through DeviceProfile and read them back through the HAL calls:
// system information, the hex unique id, the model id found from the OEM string, and the
// pointer-events quirk with its numbers. System properties added as text override the quirk's
// state and supply its numbers. Each test's changes are undone by the fixture. Tests of values
// kept after their first read run inside inOwnProcess, so every case starts from a fresh first
// read.
void addSystemProperties(const std::string& text) {
  HAL_addPropertiesText(HAL_SYSTEM_PROPERTIES, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::u16string quirkValue(const char* subName) {
  char16_t buffer[64];
  if (!HAL_getQuirkValue(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, nullptr, subName, buffer, 64)) return u"<none>";
  return buffer;
}

// Every test puts back the device's facts and empties the property stores
// it filled. The system information, the model and the quirks' states are
// read once per process and kept: the tests of those run in a process of
// their own.
class Device : public testing::Test {
 protected:
  void TearDown() override {
    DeviceProfile::instance().setFacts(facts_);
    HAL_freeProperties();
  }

 private:
  // The initializer runs when the fixture is built, before the test body, so TearDown writes back
  // the facts as they were before the test changed them.
  const DeviceProfile::Facts facts_ = DeviceProfile::instance().facts();
};

TEST_F(Device, SystemInformationComesFromTheFactsAndIsKept) {
  inOwnProcess([] {
    DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& facts) {
      facts.manufacturer = u"Maker";
      facts.oemInfo = std::u16string(70, u'o');
      facts.deviceName = u"Phone";
      facts.platformType = u"Smartphone";
      facts.osMajor = 6;
      facts.osMinor = 1;
    });
    EXPECT_EQ(HAL_getManufacturer(), u"Maker");
    // The model comes from oemInfo: its 70 characters come back cut to 64.
    EXPECT_EQ(HAL_getModel(), std::u16string(64, u'o'));  // 64 characters at most
    EXPECT_EQ(HAL_getDeviceName(), u"Phone");
    EXPECT_EQ(HAL_getOSName(), u"WinCE (WM Smartphone)");
    EXPECT_EQ(HAL_getOSVersion(), u"6.1");
    // The manufacturer was kept at its first read, so the new fact does not show.
    DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& facts) { facts.manufacturer = u"Other"; });
    EXPECT_EQ(HAL_getManufacturer(), u"Maker");
    // An OEM string of only 'o's matches no model in the table.
    EXPECT_EQ(HAL_getDeviceModelId(), HAL_MODEL_OTHER);
  });
}

TEST_F(Device, UniqueIdIsHexAndBounded) {
  DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.uniqueId = std::vector<uint8_t>{0x01, 0xAB, 0xF0}; });
  char16_t buffer[60];
  int32_t n = 60;
  ASSERT_EQ(HAL_getDeviceUniqueId(buffer, &n), HAL_OK);
  // Each byte gives two lowercase hex digits, so 0x01, 0xAB and 0xF0 give "01abf0" and n becomes
  // 6.
  EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(n)), u"01abf0");
  // n is in and out: a room of 3 cuts the id inside a byte, giving "01a".
  n = 3;
  ASSERT_EQ(HAL_getDeviceUniqueId(buffer, &n), HAL_OK);
  EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(n)), u"01a");
  EXPECT_EQ(HAL_getDeviceUniqueId(nullptr, &n), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_getDeviceUniqueId(buffer, nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
  DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.uniqueId = std::vector<uint8_t>{}; });  // the host's id: 20 bytes
  n = 60;
  ASSERT_EQ(HAL_getDeviceUniqueId(buffer, &n), HAL_OK);
  // 20 bytes at two digits each give 40.
  EXPECT_EQ(n, 40);
  DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.uniqueId = std::nullopt; });
  // Unlike the empty vector, which falls back to the host's id, no id at all reports not
  // implemented.
  EXPECT_EQ(HAL_getDeviceUniqueId(buffer, &n), HAL_NOT_IMPLEMENTED_ERR);
}

TEST_F(Device, KnownModelTurnsThePointerQuirkOn) {
  inOwnProcess([] {
    DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.oemInfo = u"HTC Touch Pro2 T7373"; });
    // This OEM string is model 4, which turns the quirk on with a WHERE value of its own.
    EXPECT_EQ(HAL_getDeviceModelId(), 4);
    EXPECT_TRUE(HAL_isQuirkOn(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS));
    EXPECT_EQ(quirkValue("WHERE"), u"407,26,505,26");
    EXPECT_EQ(quirkValue("OTHER"), u"<none>");
    int32_t numbers[16];
    int32_t count = 16;
    // The WHERE value's four comma-separated numbers are read; the third is 505.
    HAL_getQuirkNumbers(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, nullptr, numbers, &count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(numbers[2], 505);
    // A count of 3 caps the output at three numbers.
    count = 3;
    HAL_getQuirkNumbers(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, nullptr, numbers, &count);
    EXPECT_EQ(count, 3);
  });
}

TEST_F(Device, MakerOnlyModelNeedsAPortraitOrLandscapeQVGAScreen) {
  inOwnProcess([] {
    DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.oemInfo = u"SAMSUNG"; });
    EXPECT_EQ(HAL_getDeviceModelId(), 5);
    int32_t w = 0, h = 0;
    HAL_getScreenMetrics(&w, &h);
    // Model 5 turns the quirk on only for a 240×320 or 320×240 screen.
    EXPECT_EQ(HAL_isQuirkOn(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS), (w == 240 && h == 320) || (w == 320 && h == 240));
  });
}

TEST_F(Device, QuirkPropertiesWinOverTheModel) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"false", false}, {"0", false}, {"junk", false}, {"1", true}, {" -3x", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A quirk's state is found once per process: test each in a child.
    inOwnProcess([&c] {
      DeviceProfile::instance().updateFacts([](DeviceProfile::Facts& f) { f.oemInfo = u"HTC Touch Pro2 T7373"; });
      addSystemProperties(std::string("TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS: ") + c.value + "\n");
      EXPECT_EQ(HAL_isQuirkOn(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS), c.on);
    });
  }
}

TEST_F(Device, QuirkNumbersFromAPropertyAreBounded) {
  addSystemProperties(
      "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS_WHERE: 1,2, 3,-4,99999999999,6,7,8,9,10,11,12,13,14,15,16,17,18\n");
  int32_t numbers[16];
  int32_t count = 16;
  HAL_getQuirkNumbers(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, nullptr, numbers, &count);
  ASSERT_EQ(count, 16);
  EXPECT_EQ(numbers[2], 3);
  EXPECT_EQ(numbers[3], -4);
  EXPECT_EQ(numbers[4], INT32_MAX);
  // Reading stops at "x", so only 5 is given.
  addSystemProperties("TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS_WHERE: 5,x,7\n");
  count = 16;
  HAL_getQuirkNumbers(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, nullptr, numbers, &count);
  EXPECT_EQ(count, 1);
  count = 16;
  // An unknown quirk gives no numbers, and quirk -1 is off.
  HAL_getQuirkNumbers(7, nullptr, numbers, &count);  // no such quirk
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(HAL_isQuirkOn(-1));
}

}  // namespace

#include "HALVendor.h"

namespace {

TEST_F(Device, MissingVendorLibrariesLeaveTheirFeaturesOff) {
  // No optical mouse is reported or wheel test given, and the switch call runs with no mouse
  // present; the close call follows the load.
  HAL_loadVendorLibraries();
  EXPECT_FALSE(HAL_isOpticalMousePresent());
  EXPECT_EQ(HAL_getWheelKeyTest(), nullptr);  // up and down never carry the wheel codes
  HAL_switchOpticalMouseOn();
  HAL_closeVendorLibraries();
}

}  // namespace
