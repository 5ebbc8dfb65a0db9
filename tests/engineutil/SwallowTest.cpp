// The engine's one way to drop an exception: exactly the named Java classes
// (and their subclasses) are dropped, everything else passes unchanged, a
// silent drop shows nothing, and the call site may take the dropped one back.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "VMExitException.h"
#include "VMTestEnv.h"
#include "VMThrow.h"
#include "java_io_EOFException.h"
#include "java_io_IOException.h"
#include "java_lang_Exception.h"
#include "java_lang_OutOfMemoryError.h"
#include "java_lang_RuntimeException.h"
#include "java_lang_Throwable.h"
#include "tq_util_Swallow.h"

using tq::util::Report;
using tq::util::swallow;

namespace {

// Which kind of failure the call ends with.
enum class Throws { kNothing, kIOException, kEOFException, kRuntimeException, kOutOfMemoryError };

// Throws the Java throwable that matches what, or returns normally for kNothing.
void fail(Throws what) {
  switch (what) {
    case Throws::kNothing:
      return;
    case Throws::kIOException:
      _VM_throwNew<java::io::IOException>("io");
    case Throws::kEOFException:
      _VM_throwNew<java::io::EOFException>();
    case Throws::kRuntimeException:
      _VM_throwNew<java::lang::RuntimeException>("runtime");
    case Throws::kOutOfMemoryError:
      _VM_throwNew<java::lang::OutOfMemoryError>();
  }
}

// What happened: "returned", "dropped", or the class that passed.
template <class... E>
std::string outcome(Throws what) {
  // ran is set only when the body finishes, so swallow's result must equal it: true means the body
  // returned and false that an exception was dropped. A mismatch yields "wrong result". Throwables
  // that pass are caught by pointer, with the RuntimeException handler first because it is the
  // narrower class.
  try {
    bool ran = false;
    const bool returned = swallow<E...>("a test", Report::kSilent, [&] {
      fail(what);
      ran = true;
    });
    if (returned != ran) return "wrong result";
    return returned ? "returned" : "dropped";
  } catch (java::lang::RuntimeException* e) {
    VMPtr<java::lang::Throwable> passed(e);
    return "RuntimeException passed";
  } catch (java::lang::Throwable* t) {
    VMPtr<java::lang::Throwable> passed(t);
    return "Throwable passed";
  }
}

// Exception drops IOException and RuntimeException but lets OutOfMemoryError pass, since an Error
// is not an Exception. IOException drops its subclass EOFException and passes its sibling
// RuntimeException. A list of two classes drops whatever either class alone would drop.
TEST(Swallow, DropsOnlyTheNamedClassAndItsSubclasses) {
  // The VM environment has to be running before any Java throwable is made.
  VMTestEnv::start();
  struct Case {
    const char* name;
    std::string (*swallowing)(Throws);
    Throws thrown;
    const char* expected;
  };
  auto* const exceptions = &outcome<java::lang::Exception>;
  auto* const ioExceptions = &outcome<java::io::IOException>;
  auto* const ioOrMemory = &outcome<java::io::IOException, java::lang::OutOfMemoryError>;
  const Case cases[] = {
      {"Exception, nothing thrown", exceptions, Throws::kNothing, "returned"},
      {"Exception drops a subclass", exceptions, Throws::kIOException, "dropped"},
      {"Exception drops a deeper subclass", exceptions, Throws::kRuntimeException, "dropped"},
      {"Exception lets an Error pass", exceptions, Throws::kOutOfMemoryError, "Throwable passed"},
      {"IOException drops itself", ioExceptions, Throws::kIOException, "dropped"},
      {"IOException drops EOFException", ioExceptions, Throws::kEOFException, "dropped"},
      {"IOException lets a sibling pass", ioExceptions, Throws::kRuntimeException, "RuntimeException passed"},
      {"two classes, nothing thrown", ioOrMemory, Throws::kNothing, "returned"},
      {"two classes drop the first's subclass", ioOrMemory, Throws::kEOFException, "dropped"},
      {"two classes drop the second", ioOrMemory, Throws::kOutOfMemoryError, "dropped"},
      {"two classes let a third pass", ioOrMemory, Throws::kRuntimeException, "RuntimeException passed"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.swallowing(c.thrown), c.expected) << c.name;
}

// The form with a trailing argument stores the dropped throwable there. A later call that drops
// nothing leaves the stored one as it was.
TEST(Swallow, HandsBackTheDroppedExceptionAndKeepsItWhenNothingWasDropped) {
  VMTestEnv::start();
  VMPtr<java::io::IOException> thrown = java::io::IOException::_VM_new();
  thrown->_VM_init(java::lang::String::_VM_fromUTF8("disk gone"));
  VMPtr<java::lang::Throwable> dropped;
  const bool returned = swallow<java::lang::Exception, java::lang::OutOfMemoryError>(
      "a test", Report::kSilent, [&] { _VM_throw(thrown); }, dropped);
  EXPECT_FALSE(returned);
  EXPECT_EQ(dropped.get(), static_cast<java::lang::Throwable*>(thrown.get()));
  EXPECT_TRUE(swallow<java::lang::Exception>("a test", Report::kSilent, [] {}, dropped));
  EXPECT_EQ(dropped.get(), static_cast<java::lang::Throwable*>(thrown.get()));
}

// In both report modes, a VMExitException carrying status 7 and a plain std::runtime_error escape
// even a swallow of Throwable. The exit status arrives unchanged.
TEST(Swallow, TheExitCarrierAndCppExceptionsPassEvenAThrowableSwallow) {
  VMTestEnv::start();
  for (const Report report : {Report::kSilent, Report::kStackTrace}) {
    try {
      swallow<java::lang::Throwable>("a test", report, [] { _VM_throw(VMExitException::_VM_new(7)); });
      ADD_FAILURE() << "the exit carrier was dropped";
    } catch (VMExitException* e) {
      EXPECT_EQ(e->status, 7);
    }
    EXPECT_THROW(
        swallow<java::lang::Throwable>("a test", report, [] { throw std::runtime_error("native failure"); }),
        std::runtime_error);
  }
}

// kSilent writes nothing to stdout or stderr. The reference trace is taken with printStackTrace
// and must contain the message, so the last comparison cannot pass on two empty strings.
// kStackTrace then writes exactly that trace to stdout and nothing to stderr.
TEST(Swallow, SilentShowsNothingAndStackTraceShowsExactlyTheTrace) {
  VMTestEnv::start();
  VMPtr<java::io::IOException> thrown = java::io::IOException::_VM_new();
  thrown->_VM_init(java::lang::String::_VM_fromUTF8("disk gone"));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(swallow<java::lang::Exception>("a test", Report::kSilent, [&] { _VM_throw(thrown); }));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  thrown->printStackTrace();
  const std::string trace = testing::internal::GetCapturedStdout();
  ASSERT_NE(trace.find("java.io.IOException: disk gone"), std::string::npos) << trace;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(swallow<java::lang::Exception>("a test", Report::kStackTrace, [&] { _VM_throw(thrown); }));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), trace);
}

}  // namespace
