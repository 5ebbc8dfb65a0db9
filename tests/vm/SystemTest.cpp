// System and Runtime.
#include <gtest/gtest.h>

#include <ctime>

#include "OwnProcess.h"
#include "VMExitException.h"
#include "VMHeap.h"
#include "VMTestEnv.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_NullPointerException.h"
#include "java_lang_Runtime.h"
#include "java_lang_SecurityException.h"
#include "java_lang_String.h"
#include "java_lang_System.h"

using namespace java::lang;

namespace {

std::string messageOf(Throwable* t) {
  VMPtr<Throwable> held(t);
  VMCString text;
  held->getMessage()->_VM_toCString(text);
  return text.c_str();
}

// Runtime::getRuntime returns one shared object. exit is refused with a SecurityException until
// _VM_setExitAllowed(1), after which System::exit raises a VMExitException carrying the status.
// The inner catch of Throwable* must not intercept it.
TEST(Runtime, ExitNeedsTheExitAllowedFlag) {
  VMTestEnv::start();
  VMPtr<Runtime> runtime = Runtime::getRuntime();
  EXPECT_EQ(runtime.get(), Runtime::getRuntime().get()) << "one Runtime";
  try {
    runtime->exit(3);
  } catch (SecurityException* e) {
    EXPECT_EQ(messageOf(e), "MIDP lifecycle does not support system exit.");
  }
  // With the flag set, exit no longer raises SecurityException; it raises VMExitException with the
  // status given.
  runtime->_VM_setExitAllowed(1);
  bool javaHandlerRan = false;
  try {
    try {
      System::exit(3);
    } catch (Throwable* t) {
      javaHandlerRan = true;
    }
  } catch (VMExitException* e) {
    EXPECT_EQ(e->status, 3);
  }
  // A Java-level handler for Throwable must not see the exit, so exit can leave code that catches
  // everything.
  EXPECT_FALSE(javaHandlerRan);
  // The Runtime is shared, so later tests in this process find exit refused again.
  runtime->_VM_setExitAllowed(0);  // as a MIDlet's VM has it
}

// A heap of its own size: its VM starts in a new process.
TEST(Runtime, MemoryFiguresAndCollection) {
  inOwnProcess([] {
    // 8 << 20 is 8388608 bytes for both figures, so totalMemory reports exactly that.
    VMTestEnv::start(8 << 20, 8 << 20);
    VMPtr<Runtime> runtime = Runtime::getRuntime();
    EXPECT_EQ(runtime->totalMemory(), 8 << 20);
    const int64_t before = runtime->freeMemory();
    VMPtr<VMArray<int8_t>> block = VMArray<int8_t>::create(1 << 20);
    // A 1 << 20 (1048576) byte array, header included, must take at least that much from free
    // memory.
    EXPECT_LE(runtime->freeMemory(), before - (1 << 20));
    block = nullptr;
    System::gc();
    // With the only reference dropped and a collection run, free memory must climb back above
    // before minus 1 MiB.
    EXPECT_GT(runtime->freeMemory(), before - (1 << 20));
  });
}

TEST(System, GetPropertyChecksItsKeyAndAsksThePlatform) {
  VMTestEnv::start();
  try {
    System::getProperty(VMPtr<String>());
    FAIL();
  } catch (NullPointerException* e) {
    EXPECT_EQ(messageOf(e), "key can't be null");
  }
  try {
    System::getProperty(String::_VM_fromUTF8(""));
    FAIL();
  } catch (IllegalArgumentException* e) {
    EXPECT_EQ(messageOf(e), "key can't be empty");
  }
  EXPECT_TRUE(System::getProperty(String::_VM_fromUTF8("no.such.key")).isNull());
  // The hook is saved and restored because replacing it affects every later lookup in the process.
  // A false return from the hook makes getProperty yield null, as for "other".
  const auto lookupBefore = _VM_lookupSystemProperty;
  _VM_lookupSystemProperty = [](const char* key, std::u16string& value) {
    if (std::string(key) != "microedition.platform") return false;
    value = u"jme\u00e9";
    return true;
  };
  // The hook answers in UTF-16, and the comparison gives the same text as UTF-8 bytes.
  EXPECT_TRUE(System::getProperty(String::_VM_fromUTF8("microedition.platform"))->_VM_equals("jme\xc3\xa9"));
  EXPECT_TRUE(System::getProperty(String::_VM_fromUTF8("other")).isNull());
  _VM_lookupSystemProperty = lookupBefore;
}

TEST(System, OutAndErrAreOneStreamAndTheClockIsEpochTime) {
  VMTestEnv::start();
  // Runs System's static initialiser so out and err are assigned before they are read.
  System::_VM_clinitCheck();
  EXPECT_FALSE(System::out.isNull());
  EXPECT_TRUE(System::out == System::err);
  const int64_t now = System::currentTimeMillis();
  // time() counts whole seconds, so the 5000 ms tolerance covers both its truncation and the time
  // between the two reads.
  EXPECT_LT(std::llabs(now - static_cast<int64_t>(std::time(nullptr)) * 1000), 5000);
}

}  // namespace
