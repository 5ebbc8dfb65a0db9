#pragma once

// The one way the engine (and the game above it) drops a Java exception on
// purpose. A call site names what it drops (the exception class E, whose
// subclasses go with it), why dropping it is right there (`why`, written
// for the reader: the fallback that stands in for the failure, or why the
// failure no longer matters) and whether anything is shown (`Report`).
//
//   VMPtr<Bytes> saved;
//   if (!tq::util::swallow<java::lang::Exception>(
//           "an unreadable store reads as no record", tq::util::Report::kSilent,
//           [&] { saved = readAll(rs); })) {
//     saved = nullptr;
//   }
//
// Only E is dropped. Every other exception passes unchanged: another Java
// class (an OutOfMemoryError past a swallow of Exception), the exit carrier
// of Runtime.exit (`VMExitException`, which is no Throwable and so never
// matches) and any C++ exception. `why` is never printed: a silent drop
// shows nothing at all, and kStackTrace prints exactly the exception's own
// stack trace through System.err, as an uncaught one would be shown.

#include <cstdint>

#include "VMRef.h"
#include "java_lang_Throwable.h"

namespace tq::util {

// What a dropped exception leaves on the console.
enum class Report : uint8_t {
  // Nothing: the result the caller falls back to is the whole report.
  kSilent,
  // Its stack trace (printStackTrace), for a failure the user should see.
  kStackTrace,
};

// Runs `call`. True when it returned; false when it threw an E, which is
// then dropped (reported as `report` says). Anything else passes.
template <class E, class F>
bool swallow(const char* why, Report report, F&& call) {
  static_cast<void>(why);  // for the reader of the call site
  try {
    call();
    return true;
  } catch (E* e) {
    VMPtr<java::lang::Throwable> dropped(e);
    if (report == Report::kStackTrace) dropped->printStackTrace();
    return false;
  }
}

}  // namespace tq::util
