// Without the protocol path property, Connector looks protocol classes up
// under "com.ravelstone.brume.io.", where there is none.

#include <gtest/gtest.h>

#include <string>

#include "JavaTestSupport.h"
#include "VMTestEnv.h"
#include "java_lang_System.h"
#include "javax_microedition_io_ConnectionNotFoundException.h"
#include "javax_microedition_io_Connector.h"

namespace {

using javax::microedition::io::Connector;

bool noProperties(const char*, std::u16string&) { return false; }

// Connector reads the protocol path once, in its static initialiser; the
// test runs the initialiser again with the system properties hidden, and
// afterwards once more with them back, so the protocol path is the real
// one again.
class ProtocolPath : public ::testing::Test {
 protected:
  void SetUp() override { VMTestEnv::start(); }
  void TearDown() override {
    _VM_lookupSystemProperty = savedLookup_;
    Connector::_VM_clinit();
  }

 private:
  bool (*savedLookup_)(const char*, std::u16string&) = _VM_lookupSystemProperty;
};

TEST_F(ProtocolPath, AbsentPropertyLooksUnderTheDefaultPackage) {
  _VM_lookupSystemProperty = noProperties;
  Connector::_VM_clinit();
  EXPECT_EQ(java_test::thrownMessage<javax::microedition::io::ConnectionNotFoundException>(
                [] { Connector::open(java_test::jstr(u"http://127.0.0.1/")); }),
            "The requested protocol does not exist http://127.0.0.1/");
}

}  // namespace
