/*
 * Tests the platform memory layer: buffers carry a 16-byte header whose first word holds the
 * counted size, plain and image buffers feed separate totals, a reserve block is held back, and a
 * failed heap allocation falls back to a garbage collection and then a shell free-memory request.
 * The fixture installs VM callbacks and a shell handler that log into a shared Trace. Failures are
 * forced through CeProcessHeap's allocation allowance. TearDown restores the allowance, handler
 * and callbacks, drops the reserve and deletes the current thread record, so each test starts from
 * the same state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "CeProcessHeap.h"
#include "CeShell.h"
#include "HALCallbacks.h"
#include "HALGlobalLock.h"
#include "HALMemory.h"
#include "HALThread.h"

namespace {

// What the VM callbacks and the shell saw during one test.
struct Trace {
  // Entries are appended in call order, and tests compare the whole sequence, so one extra
  // reattach or shell request fails them.
  std::vector<std::string> calls;  // "reattach", "collect", "shell"
  std::vector<size_t> shellSizes;
  bool lockHeldDuringCollect = false;
  bool collectFreesHeap = false;  // the collection makes the heap work again
  bool shellFreesHeap = false;    // a shell request makes the heap work again
};
// The VM callbacks and the captureless shell handler cannot carry context, so they reach the
// running test's Trace through this pointer, which is set in SetUp and cleared in TearDown.
Trace* trace = nullptr;

void recordReattach() { trace->calls.push_back("reattach"); }

void recordCollect() {
  trace->calls.push_back("collect");
  // Stores the lock state seen at collection time; the tests expect the lock to be held while
  // collecting.
  trace->lockHeldDuringCollect = HAL_holdsGlobalLock();
  // A freeing collection is simulated by lifting the heap's allowance, so the allocation's retry
  // after the collection succeeds.
  if (trace->collectFreesHeap) CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
}

class HALMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace = &trace_;
    VMCallbacks callbacks{};
    callbacks.reattach = recordReattach;
    callbacks.collectGarbage = recordCollect;
    HAL_setVMCallbacks(&callbacks);
    // The handler gets the byte count the allocator asked for and returns whether memory was
    // freed; returning true without lifting the allowance would let the retry fail again.
    CeShell::setFreeMemoryHandler([](size_t size) {
      trace->calls.push_back("shell");
      trace->shellSizes.push_back(size);
      if (trace->shellFreesHeap) CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
      return trace->shellFreesHeap;
    });
  }

  // Deleting the current thread record matters: NoCollectionOnAThreadWithoutAVmThreadRecord
  // asserts that the thread starts with no record.
  void TearDown() override {
    CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
    CeShell::setFreeMemoryHandler(nullptr);
    HAL_setVMCallbacks(&savedCallbacks_);
    HAL_releaseMemoryReserve();
    HAL_deleteThread(HAL_getCurrentThread());
    trace = nullptr;
  }

  // Makes the calling thread one that runs Java code, so allocations may
  // collect on it.
  static void becomeJavaThread() {
    // The platform record alone does not allow collection; the nonzero thread data is what
    // NoCollectionOnAThreadWithoutAVmThreadRecord shows is also needed.
    ASSERT_EQ(1, HAL_attachMainThread());
    HAL_setCurrentThreadData(HAL_getCurrentThread(), 1);
  }

  Trace trace_;

 private:
  VMCallbacks savedCallbacks_ = *HAL_getVMCallbacks();
};

// memcpy reads the first four bytes without relying on the block's alignment or type.
uint32_t sizeWord(const void* block) {
  uint32_t word;
  std::memcpy(&word, block, sizeof word);
  return word;
}

// A request of 100 bytes is counted as 100 + 16 = 116; the size word sits 16 bytes before the
// returned pointer, which is 16-aligned.
TEST_F(HALMemoryTest, BufferIsCountedWithItsHeaderUntilFreed) {
  const uint64_t before = HAL_getAllocatedMemory();
  const uint64_t imageBefore = HAL_getAllocatedImageMemory();
  auto* p = static_cast<unsigned char*>(HAL_allocateBuffer(100));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 16);
  std::memset(p, 0xAB, 100);
  EXPECT_EQ(116u, sizeWord(p - 16));
  EXPECT_EQ(before + 116, HAL_getAllocatedMemory());
  EXPECT_EQ(before + 116, HAL_getMemoryInUse());
  EXPECT_EQ(imageBefore, HAL_getAllocatedImageMemory());

  HAL_freeBuffer(nullptr);
  EXPECT_EQ(before + 116, HAL_getAllocatedMemory());
  HAL_freeBuffer(p);
  EXPECT_EQ(before, HAL_getAllocatedMemory());
}

TEST_F(HALMemoryTest, ImageBufferIsCountedInBothCounts) {
  const uint64_t before = HAL_getAllocatedMemory();
  const uint64_t imageBefore = HAL_getAllocatedImageMemory();
  void* plain = HAL_allocateBuffer(10);
  void* image = HAL_allocateImageBuffer(1000);
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, image);
  // The plain buffer counts 10 + 16 = 26 and the image buffer 1000 + 16 = 1016; the image one adds
  // to both totals.
  EXPECT_EQ(before + 26 + 1016, HAL_getAllocatedMemory());
  EXPECT_EQ(imageBefore + 1016, HAL_getAllocatedImageMemory());

  HAL_freeImageBuffer(nullptr);
  HAL_freeImageBuffer(image);
  EXPECT_EQ(before + 26, HAL_getAllocatedMemory());
  EXPECT_EQ(imageBefore, HAL_getAllocatedImageMemory());
  HAL_freeBuffer(plain);
  EXPECT_EQ(before, HAL_getAllocatedMemory());
}

// Buffers are refused when size + 16 exceeds the 32-bit size word: kMax32 - 15 + 16 is already
// kMax32 + 1, and kMax - 15 + 16 wraps to 0 in size_t. HAL_allocateWithCollect adds no header, so
// only sizes above kMax32 are tried there.
TEST_F(HALMemoryTest, SizesThatDoNotFitTheSizeWordGiveNull) {
  becomeJavaThread();
  const uint64_t before = HAL_getAllocatedMemory();
  const uint64_t imageBefore = HAL_getAllocatedImageMemory();
  const size_t kMax32 = std::numeric_limits<uint32_t>::max();
  const size_t kMax = std::numeric_limits<size_t>::max();
  for (size_t size : {kMax, kMax - 15, kMax - 16, kMax32 + 1, kMax32, kMax32 - 15}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(nullptr, HAL_allocateBuffer(size));
    EXPECT_EQ(nullptr, HAL_allocateImageBuffer(size));
  }
  for (size_t size : {kMax, kMax32 + 1}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(nullptr, HAL_allocateWithCollect(size, 1, 1));
  }
  EXPECT_EQ(before, HAL_getAllocatedMemory());
  EXPECT_EQ(imageBefore, HAL_getAllocatedImageMemory());
  // Refused before the heap was asked: no collection, no shell request.
  EXPECT_TRUE(trace_.calls.empty());
}

// No header here: the first word of the block holds the requested size itself, 0 included.
TEST_F(HALMemoryTest, AllocateWithCollectStoresTheSizeInTheFirstWord) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{4}, size_t{64}}) {
    SCOPED_TRACE(size);
    void* block = HAL_allocateWithCollect(size, 0, 0);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(size, sizeWord(block));
    HAL_freeHeap(block);
  }
}

// The second create adds no block. A second argument of 1 lets an allocation free the reserve
// first, so HAL_allocateMemory's block replaces it and the count stays at blocks + 2.
TEST_F(HALMemoryTest, ReserveIsTakenOnceAndReleasedByTheFirstHeapAllocationThatAsks) {
  const int64_t blocks = CeProcessHeap::blocksInUse();
  HAL_createMemoryReserve();
  HAL_createMemoryReserve();
  EXPECT_EQ(blocks + 1, CeProcessHeap::blocksInUse());

  void* normal = HAL_allocateHeap(32, 0);  // leaves the reserve alone
  ASSERT_NE(nullptr, normal);
  EXPECT_EQ(blocks + 2, CeProcessHeap::blocksInUse());

  void* first = HAL_allocateMemory(32, 1);  // reserve freed, block taken
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(blocks + 2, CeProcessHeap::blocksInUse());

  void* second = HAL_allocateHeap(32, 1);  // nothing left to free
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(blocks + 3, CeProcessHeap::blocksInUse());

  HAL_releaseMemoryReserve();
  EXPECT_EQ(blocks + 3, CeProcessHeap::blocksInUse());
  HAL_freeHeap(normal);
  HAL_freeMemory(first);
  HAL_freeHeap(second);
  HAL_freeHeap(nullptr);
  EXPECT_EQ(blocks, CeProcessHeap::blocksInUse());
}

// The reserve is freed because the call asked for it, even though the allocation still returns
// null.
TEST_F(HALMemoryTest, ReserveIsReleasedEvenWhenTheHeapStaysExhausted) {
  const int64_t blocks = CeProcessHeap::blocksInUse();
  HAL_createMemoryReserve();
  CeProcessHeap::setAllocationsLeft(0);
  EXPECT_EQ(nullptr, HAL_allocateHeap(32, 0));
  EXPECT_EQ(blocks + 1, CeProcessHeap::blocksInUse());
  EXPECT_EQ(nullptr, HAL_allocateHeap(32, 1));
  EXPECT_EQ(blocks, CeProcessHeap::blocksInUse());
}

// With flag 0 the heap only asks the shell. Each buffer call makes one reattach and collection,
// then one shell request, and no retry loop follows.
TEST_F(HALMemoryTest, ExhaustedHeapAndRefusingShellGiveNullWithOneCollectionEach) {
  becomeJavaThread();
  const uint64_t before = HAL_getAllocatedMemory();
  const uint64_t imageBefore = HAL_getAllocatedImageMemory();
  CeProcessHeap::setAllocationsLeft(0);

  EXPECT_EQ(nullptr, HAL_allocateHeap(100, 0));
  EXPECT_EQ((std::vector<std::string>{"shell"}), trace_.calls);

  trace_.calls.clear();
  EXPECT_EQ(nullptr, HAL_allocateWithCollect(100, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"reattach", "collect", "shell"}), trace_.calls);
  EXPECT_TRUE(trace_.lockHeldDuringCollect);
  EXPECT_FALSE(HAL_holdsGlobalLock());

  trace_.calls.clear();
  EXPECT_EQ(nullptr, HAL_allocateBuffer(100));
  EXPECT_EQ(nullptr, HAL_allocateImageBuffer(100));
  EXPECT_EQ((std::vector<std::string>{"reattach", "collect", "shell", "reattach", "collect",
                                      "shell"}),
            trace_.calls);
  // The shell is asked for the block with its header.
  EXPECT_EQ((std::vector<size_t>{100, 100, 116, 116}), trace_.shellSizes);
  EXPECT_EQ(before, HAL_getAllocatedMemory());
  EXPECT_EQ(imageBefore, HAL_getAllocatedImageMemory());
}

// The third and fourth arguments turn on the collection and the shell request independently: (1,
// 0) only collects and (0, 1) only asks the shell.
TEST_F(HALMemoryTest, FlagsTurnOffTheCollectionAndTheShellRequest) {
  becomeJavaThread();
  CeProcessHeap::setAllocationsLeft(0);
  EXPECT_EQ(nullptr, HAL_allocateWithCollect(50, 0, 0));
  EXPECT_TRUE(trace_.calls.empty());
  EXPECT_EQ(nullptr, HAL_allocateWithCollect(50, 1, 0));
  EXPECT_EQ((std::vector<std::string>{"reattach", "collect"}), trace_.calls);
  trace_.calls.clear();
  EXPECT_EQ(nullptr, HAL_allocateWithCollect(50, 0, 1));
  EXPECT_EQ((std::vector<std::string>{"shell"}), trace_.calls);
}

// Without a VM thread no collection runs, and the shell is asked anyway.
TEST_F(HALMemoryTest, NoCollectionOnAThreadWithoutAVmThreadRecord) {
  CeProcessHeap::setAllocationsLeft(0);
  // No platform thread record at all.
  ASSERT_EQ(nullptr, HAL_getCurrentThread());
  EXPECT_EQ(nullptr, HAL_allocateWithCollect(50, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"shell"}), trace_.calls);

  // A platform thread record without a VM thread.
  trace_.calls.clear();
  ASSERT_EQ(1, HAL_attachMainThread());
  EXPECT_EQ(nullptr, HAL_allocateBuffer(50));
  EXPECT_EQ((std::vector<std::string>{"shell"}), trace_.calls);
}

// The retry after the collection succeeds, and no shell request follows; 40 + 16 = 56 is counted.
TEST_F(HALMemoryTest, CollectionThatFreesMemoryLetsTheAllocationSucceed) {
  becomeJavaThread();
  const uint64_t before = HAL_getAllocatedMemory();
  trace_.collectFreesHeap = true;
  CeProcessHeap::setAllocationsLeft(0);
  void* p = HAL_allocateBuffer(40);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ((std::vector<std::string>{"reattach", "collect"}), trace_.calls);
  EXPECT_EQ(before + 56, HAL_getAllocatedMemory());
  HAL_freeBuffer(p);
}

// The shell gets the plain request size for heap blocks, and the block still stores its requested
// size after the retry.
TEST_F(HALMemoryTest, ShellThatFreesMemoryLetsTheAllocationSucceed) {
  trace_.shellFreesHeap = true;

  CeProcessHeap::setAllocationsLeft(0);
  void* heap = HAL_allocateHeap(200, 0);
  ASSERT_NE(nullptr, heap);
  EXPECT_EQ((std::vector<size_t>{200}), trace_.shellSizes);

  CeProcessHeap::setAllocationsLeft(0);
  void* block = HAL_allocateWithCollect(300, 0, 1);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(300u, sizeWord(block));
  EXPECT_EQ((std::vector<size_t>{200, 300}), trace_.shellSizes);

  HAL_freeHeap(heap);
  HAL_freeHeap(block);
}

// The collection runs under the global lock, and a caller who already held the lock still holds it
// afterwards.
TEST_F(HALMemoryTest, CallerThatHoldsTheGlobalLockStillHoldsItAfterACollection) {
  becomeJavaThread();
  CeProcessHeap::setAllocationsLeft(0);
  HAL_enterGlobalLock();
  EXPECT_EQ(nullptr, HAL_allocateWithCollect(50, 1, 0));
  EXPECT_EQ((std::vector<std::string>{"reattach", "collect"}), trace_.calls);
  EXPECT_TRUE(HAL_holdsGlobalLock());
  HAL_leaveGlobalLock();
  EXPECT_FALSE(HAL_holdsGlobalLock());
}

// An allowance of 2 lets exactly two allocations through; later ones fail until kUnlimited is set
// again.
TEST_F(HALMemoryTest, ProcessHeapFailsAfterItsAllowance) {
  CeProcessHeap::setAllocationsLeft(2);
  void* a = CeProcessHeap::allocate(8);
  void* b = CeProcessHeap::allocate(8);
  EXPECT_NE(nullptr, a);
  EXPECT_NE(nullptr, b);
  EXPECT_EQ(nullptr, CeProcessHeap::allocate(8));
  EXPECT_EQ(nullptr, CeProcessHeap::allocate(8));
  CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
  void* c = CeProcessHeap::allocate(8);
  EXPECT_NE(nullptr, c);
  for (void* p : {a, b, c}) CeProcessHeap::release(p);
  HAL_compactMemory();
}

}  // namespace
