#pragma once

// Puts shared state back on every way out of a block (normal end, return,
// a Java exception, the exit carrier): code that changes a translation, a
// clip or a field for the length of a call writes the restoring step once,
// right after the change.
//
//   g->translate(-tx, -ty);
//   VMScopeExit restore([&] { g->translate(tx, ty); });
//   g->drawRGB(...);
//
// The step runs in a destructor, possibly while an exception unwinds, so
// it must neither throw nor allocate (plain stores and setters only).

#include <utility>

template <class Step>
class VMScopeExit {
 public:
  explicit VMScopeExit(Step step) : step_(std::move(step)) {}
  ~VMScopeExit() { step_(); }

  VMScopeExit(const VMScopeExit&) = delete;
  VMScopeExit& operator=(const VMScopeExit&) = delete;

 private:
  Step step_;
};
