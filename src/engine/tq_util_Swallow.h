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
//
// A call site may name several classes (`swallow<Exception,
// OutOfMemoryError>`: a resource pack too large to hold is told like a
// broken one), and may take the dropped exception back through `dropped`
// when its fallback says what failed:
//
//   VMPtr<java::lang::Throwable> fault;
//   if (!tq::util::swallow<java::lang::Exception>("told, then thrown on as a RuntimeException",
//                                                 tq::util::Report::kSilent, [&] { readAll(s); }, fault)) {
//     tell(fault);
//   }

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

namespace swallow_detail {

// Runs `call` inside one try block for each class named, E the outermost:
// true when it returned, false when it threw one of them (then in `caught`).
template <class E, class... More, class F>
bool runCatching(F& call, VMPtr<java::lang::Throwable>& caught) {
  try {
    if constexpr (sizeof...(More) == 0) {
      call();
      return true;
    } else {
      return runCatching<More...>(call, caught);
    }
  } catch (E* e) {
    caught = VMPtr<java::lang::Throwable>(e);
    return false;
  }
}

}  // namespace swallow_detail

// Runs `call`. True when it returned; false when it threw one of the
// classes Es, which is then dropped (reported as `report` says) and put in
// `dropped` (left as it was when `call` returned). Anything else passes.
template <class... Es, class F>
bool swallow(const char* why, Report report, F&& call, VMPtr<java::lang::Throwable>& dropped) {
  static_assert(sizeof...(Es) > 0, "a swallow names the classes it drops");
  static_cast<void>(why);  // for the reader of the call site
  VMPtr<java::lang::Throwable> caught;
  if (swallow_detail::runCatching<Es...>(call, caught)) return true;
  if (report == Report::kStackTrace) caught->printStackTrace();
  dropped = caught;
  return false;
}

// The same, for a call site that needs no more than the result.
template <class... Es, class F>
bool swallow(const char* why, Report report, F&& call) {
  VMPtr<java::lang::Throwable> dropped;
  return swallow<Es...>(why, report, call, dropped);
}

}  // namespace tq::util
