/*
 * Implements the helpers declared in JavaThreadTestSupport.h: waits on a thread record's state,
 * built on waitUntil, and a heap squeeze with its undo. squeezeHeap returns the old minimum and
 * maximum, which restoreHeap takes back, putting the limit at the maximum. Each squeezing test
 * squeezes and restores once.
 */
#include "JavaThreadTestSupport.h"

#include <algorithm>
#include <utility>

#include "HALMemory.h"
#include "VMHeap.h"

namespace jthreads_test {

using java::lang::Runnable;
using java::lang::Thread;

uintptr_t mainWord() { return reinterpret_cast<uintptr_t>(VMTestEnv::mainThread()); }

uintptr_t wordOf(const VMPtr<Thread>& t) { return reinterpret_cast<uintptr_t>(t->_VM_record); }

bool waitForEnd(const VMPtr<Thread>& t) {
  return waitUntil([&t] { return t->_VM_record->state == VMThread::kTerminated; });
}

bool waitUntilWaiting(const VMPtr<Thread>& t) {
  return waitUntil([&t] { return t->_VM_record->state == VMThread::kWaiting; });
}

std::pair<uint64_t, uint64_t> squeezeHeap(uint64_t room) {
  VMHeapState& heap = _VM_heapState();
  const std::pair<uint64_t, uint64_t> old{heap.minimum, heap.maximum};
  _VM_collect();
  // The platform's memory in use plus the heap's allocated counter, after a collection; with room
  // 0, any further allocation passes the new limit.
  const uint64_t inUse = HAL_getMemoryInUse() + heap.allocated.load() + room;
  heap.minimum = inUse;
  heap.maximum = inUse;
  heap.limit = inUse;
  return old;
}

void restoreHeap(std::pair<uint64_t, uint64_t> old) {
  VMHeapState& heap = _VM_heapState();
  heap.minimum = old.first;
  heap.maximum = old.second;
  heap.limit = old.second;
}

int countRecords() { return java_test::countThreadRecords(); }

void expectTestThreadsEnded() {
  EXPECT_TRUE(waitUntil([] {
    _VM_collect();
    return countRecords() == 1;
  })) << "a thread of the test did not end";
}

int positionOf(const std::string& event) {
  auto it = std::find(events.begin(), events.end(), event);
  // The index of the first match only, or -1.
  return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

}  // namespace jthreads_test
