// Java threads: the hand-over of the global lock, names, priorities, start,
// sleep and interrupt, the end of a thread and its uncaught exceptions.
#include <chrono>

#include "HALGlobalLock.h"
#include "JavaThreadTestSupport.h"
#include "OwnProcess.h"
#include "VMExitException.h"
#include "VMThrow.h"
#include "java_lang_IllegalThreadStateException.h"
#include "java_lang_InterruptedException.h"
#include "java_lang_NullPointerException.h"
#include "java_lang_RuntimeException.h"

namespace jthreads_test {
namespace {

using java::lang::InterruptedException;
using java::lang::Object;
using java::lang::String;
using java::lang::Thread;
using JavaThread = JavaThreads;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The global lock is handed over first come, first served: a yield lets the
// thread already waiting for it run before the yielding thread comes back.
TEST_F(JavaThread, YieldRunsTheWaitingThreadFirst) {
  // The new thread cannot run while the main thread holds the global lock, and
  // waitForGlobalLockWaiters sleeps without releasing it, so events is still empty before the
  // first yield.
  VMPtr<Thread> t = startThread([] {
    events.push_back("a");
    VMThread::yield();
    events.push_back("b");
  });
  ASSERT_TRUE(threads_test::waitForGlobalLockWaiters(1)) << "the new thread waits for the global lock";
  EXPECT_TRUE(events.empty());
  // Hands the lock to the waiting thread, which logs "a". Its own yield hands the lock back, so
  // only "a" is logged when this returns.
  VMThread::yield();
  EXPECT_EQ(events, std::vector<std::string>{"a"}) << "the thread ran up to its own yield";
  // The second hand-over lets the other thread resume after its yield, log "b" and end.
  VMThread::yield();
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
  // After both hand-overs, the current thread and the stack list are the main thread's again, so
  // each yield restored them on return.
  EXPECT_EQ(VMThread::current(), VMTestEnv::mainThread());
  EXPECT_EQ(_VM_currentStackList, &VMTestEnv::mainThread()->stackList);
}

// Sleeping and waiting give up every level of the global lock and take them
// all back.
TEST_F(JavaThread, SleepAndWaitReleaseEveryLevelOfTheGlobalLock) {
  // Three ways of blocking. Each must release the lock so that the started thread can log "ran".
  const struct {
    const char* how;
    std::function<void()> block;
  } cases[] = {
      {"yield", [] { VMThread::yield(); }},
      {"sleep", [] { Thread::sleep(2); }},
      {"wait", [] {
         VMPtr<Object> o = Object::_VM_new();
         VMSynchronized guard(o);
         o->wait(2);
       }},
  };
  for (const auto& c : cases) {
    events.clear();
    // These two levels come on top of the one the fixture's main thread already holds.
    HAL_enterGlobalLock();
    HAL_enterGlobalLock();  // three levels
    VMPtr<Thread> t = startThread([] { events.push_back("ran"); });
    // Blocking repeats because one call need not last long enough for the other thread to run. The
    // deadline bounds the loop if it never does.
    const auto deadline = steady_clock::now() + std::chrono::seconds(10);
    while (!happened("ran") && steady_clock::now() < deadline) c.block();
    EXPECT_TRUE(happened("ran")) << c.how;
    // The count returned proves that the blocking call took back all three levels. Resume retakes
    // them, and the two leaves then balance the two enters.
    const int levels = HAL_suspendGlobalLock();
    EXPECT_EQ(levels, 3) << c.how;
    HAL_resumeGlobalLock(levels);
    HAL_leaveGlobalLock();
    HAL_leaveGlobalLock();
    EXPECT_EQ(VMThread::current(), VMTestEnv::mainThread()) << c.how;
    ASSERT_TRUE(waitForEnd(t));
  }
}

TEST_F(JavaThread, ThreadAndRunnableAreRegistered) {
  java::lang::Class* thread = _VM_findClass("java.lang.Thread");
  java::lang::Class* runnable = _VM_findClass("java.lang.Runnable");
  ASSERT_EQ(thread, Thread::_VM_class);
  ASSERT_EQ(runnable, java::lang::Runnable::_VM_class);
  EXPECT_TRUE(runnable->isInterface());
  EXPECT_TRUE(_VM_isAssignableFrom(thread, runnable));
  EXPECT_EQ(_VM_getSuperclass(thread), _VM_getObjectClass());
  // An object made through the class is also an instance of the interface, not only the class
  // itself.
  VMPtr<Object> made = thread->newInstance();
  EXPECT_TRUE(_VM_instanceOf(made.get(), runnable));
}

// Default names come from a counter: the unnamed threads get Thread-1 and Thread-2 in order of
// creation, and the named one takes no number. The counter must start fresh, which the test below
// arranges.
void namesPrioritiesAndText() {
  VMPtr<Thread> first = Thread::_VM_new();
  first->_VM_init();
  VMPtr<Thread> named = Thread::_VM_new();
  named->_VM_init(String::_VM_fromUTF8("worker"));
  VMPtr<Thread> second = Thread::_VM_new();
  second->_VM_init(VMPtr<java::lang::Runnable>());
  EXPECT_TRUE(first->getName()->_VM_equals("Thread-1"));
  EXPECT_TRUE(named->getName()->_VM_equals("worker"));
  EXPECT_TRUE(second->getName()->_VM_equals("Thread-2")) << "a named thread does not advance the counter";
  EXPECT_EQ(named->priority, 5) << "the main thread has no Thread object";
  EXPECT_TRUE(named->toString()->_VM_equals("Thread[worker,5]"));
  EXPECT_FALSE(first->isAlive());
  EXPECT_TRUE(Thread::currentThread().isNull());

  // A thread made by a Java thread takes its maker's priority.
  first->priority = 7;
  int childPriority = 0;
  VMPtr<Thread> self;
  // The target runs on the started thread, so self and childPriority are written there. waitForEnd
  // comes before they are read.
  first->target = Task::_VM_new()->_VM_init([&] {
    self = Thread::currentThread();
    VMPtr<Thread> child = Thread::_VM_new();
    child->_VM_init();
    childPriority = child->priority;
  });
  first->start();
  ASSERT_TRUE(waitForEnd(first));
  EXPECT_EQ(self, first);
  EXPECT_EQ(childPriority, 7);
}

// The count behind the default names belongs to the process and cannot be
// put back: the test runs in a process of its own, where no thread was made.
TEST_F(JavaThread, NamesPrioritiesAndText) {
  inOwnProcess([] {
    namesPrioritiesAndText();
    expectTestThreadsEnded();  // the child ends before the fixture would look
  });
}

// _VM_initMain binds a Thread object to the existing main record, so currentThread and the
// record's thread field both reach it. TearDown unlinks them again.
TEST_F(JavaThread, TheVMsThreadObjectAdoptsTheMainRecord) {
  VMPtr<Thread> system = Thread::_VM_new();
  system->_VM_initMain(VMTestEnv::mainThread(), _VM_intern("System"));
  EXPECT_EQ(Thread::currentThread(), system);
  EXPECT_EQ(VMTestEnv::mainThread()->thread, system.get());
  EXPECT_TRUE(system->isAlive());
  EXPECT_TRUE(system->toString()->_VM_equals("Thread[System,5]"));
  // The stack-trace report takes the thread name "System" from the adopted object.
  testing::internal::CaptureStdout();
  VMPtr<java::lang::NullPointerException> e = java::lang::NullPointerException::_VM_new();
  e->_VM_init();
  e->printStackTrace();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Exception in thread \"System\" java.lang.NullPointerException\n    at <unknown>\n");
}

// A second start throws both while the first run may still be under way and after it has ended.
// The body runs only once.
TEST_F(JavaThread, StartingTwiceThrowsIllegalThreadStateException) {
  int runs = 0;
  VMPtr<Thread> t = newThread([&runs] { ++runs; });
  EXPECT_FALSE(t->_VM_record->isStarted());
  t->start();
  EXPECT_TRUE(t->_VM_record->isStarted());
  EXPECT_THROW(t->start(), java::lang::IllegalThreadStateException*);
  ASSERT_TRUE(waitForEnd(t));
  EXPECT_THROW(t->start(), java::lang::IllegalThreadStateException*);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(t->_VM_monitorCount, 0) << "start leaves the thread's monitor";
}

TEST_F(JavaThread, InterruptEndsALongSleepAtOnce) {
  bool interrupted = false;
  bool flagCleared = false;
  milliseconds slept{0};
  // A 10 s sleep that ends in under 5 s shows that the interrupt cut it short.
  VMPtr<Thread> t = startThread([&] {
    const auto start = steady_clock::now();
    try {
      Thread::sleep(10000);
    } catch (InterruptedException* e) {
      VMPtr<InterruptedException> caught(e);
      interrupted = true;
      // Throwing clears the interrupt flag, so the record's interrupted field reads zero inside
      // the handler.
      flagCleared = VMThread::current()->interrupted == 0;
    }
    slept = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
  });
  // Interrupting only once the thread is waiting means the test hits a blocked sleep rather than a
  // pending interrupt.
  ASSERT_TRUE(waitUntilWaiting(t));
  t->interrupt();
  ASSERT_TRUE(waitForEnd(t));
  EXPECT_TRUE(interrupted);
  EXPECT_TRUE(flagCleared);
  EXPECT_LT(slept.count(), 5000);
}

// A wait ended by an interrupt takes the monitor back before it throws.
TEST_F(JavaThread, InterruptEndsAWaitOwningTheMonitorAgain) {
  VMPtr<Object> o = Object::_VM_new();
  bool ownedWhenThrown = false;
  VMPtr<Thread> t = startThread([&, o = o.get()] {
    // Two nested entries give a monitor count of 2. The handler expects both the count and
    // ownership to be back before the exception reaches it.
    VMSynchronized outer(o);
    VMSynchronized inner(o);
    try {
      o->wait();
    } catch (InterruptedException* e) {
      VMPtr<InterruptedException> caught(e);
      ownedWhenThrown = o->_VM_monitorCount == 2 &&
                        o->_VM_monitorOwner == reinterpret_cast<uintptr_t>(VMThread::current());
    }
  });
  ASSERT_TRUE(waitUntilWaiting(t));
  t->interrupt();
  ASSERT_TRUE(waitForEnd(t));
  EXPECT_TRUE(ownedWhenThrown);
}

TEST_F(JavaThread, PendingInterruptIsThrownByTheNextSleepOrWaitOnly) {
  // Interrupting a thread that has not started does nothing.
  bool slept = false;
  VMPtr<Thread> quiet = newThread([&] {
    Thread::sleep(1);
    slept = true;
  });
  // The interrupt comes before start and is dropped, so the later sleep(1) completes and slept
  // becomes true.
  quiet->interrupt();
  quiet->start();
  ASSERT_TRUE(waitForEnd(quiet));
  EXPECT_TRUE(slept);

  // A pending interrupt fails the next sleep (even a zero sleep) or wait,
  // before it blocks, and only that one.
  bool go = false;
  std::vector<std::string> thrown;
  // The main thread keeps the global lock through interrupt() and go = true. The thread therefore
  // first runs with go already set and an interrupt pending.
  VMPtr<Thread> t = startThread([&] {
    while (!go) VMThread::yield();
    VMPtr<Object> o = Object::_VM_new();
    VMSynchronized guard(o);
    auto attempt = [&thrown](const char* what, const std::function<void()>& block) {
      try {
        block();
      } catch (InterruptedException* e) {
        VMPtr<InterruptedException> caught(e);
        thrown.push_back(what);
      }
    };
    // Expected trace: the pending interrupt fails this sleep(0) only, and the next one passes. The
    // self-interrupt then fails wait(1), and sleep(1) passes, leaving {"sleep(0)", "wait(1)"}.
    attempt("sleep(0)", [] { Thread::sleep(0); });
    attempt("sleep(0) again", [] { Thread::sleep(0); });
    VMThread::current()->interrupt();
    attempt("wait(1)", [&o] { o->wait(1); });
    attempt("sleep(1)", [] { Thread::sleep(1); });
  });
  t->interrupt();
  go = true;
  ASSERT_TRUE(waitForEnd(t));
  EXPECT_EQ(thrown, (std::vector<std::string>{"sleep(0)", "wait(1)"}));
}

// A join written by hand: it waits on the Thread object's monitor and re-checks isAlive after each
// wake-up. Leaving the loop means the record has reached the terminated state.
TEST_F(JavaThread, JoinStyleWaitOnTheThreadObjectEndsWithTheThread) {
  VMPtr<Thread> t = startThread([] { Thread::sleep(20); });
  {
    VMSynchronized guard(t);
    while (t->isAlive()) t->wait();
  }
  EXPECT_EQ(t->_VM_record->state, VMThread::kTerminated);
}

TEST_F(JavaThread, UncaughtExceptionIsReportedAndEndsOnlyItsThread) {
  testing::internal::CaptureStdout();
  // The exception escapes the run. The thread ends with a report on stdout naming the thread.
  VMPtr<Thread> t = startThread([] { _VM_throwNew<java::lang::RuntimeException>("msg"); });
  ASSERT_TRUE(waitForEnd(t));
  // The default name's number depends on the threads made before.
  VMCString name;
  t->getName()->_VM_toCString(name);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Exception in thread \"") + name.c_str() +
                                                        "\" java.lang.RuntimeException: msg\n    at <unknown>\n");
  EXPECT_FALSE(t->isAlive());
  // Only the throwing thread ended: the main thread is the one left alive, nothing is left in
  // flight, and no exit was requested.
  EXPECT_EQ(VMThread::countAlive(), 1);
  EXPECT_EQ(t->_VM_record->exceptionInFlight, nullptr);
  EXPECT_EQ(_VM_vm->exitRequested, 0);
}

// A VMExitException thrown out of the run prints nothing and sets exitRequested. It still unwinds
// the synchronized guard, so the monitor count returns to 0.
TEST_F(JavaThread, ExitCarrierEndsTheThreadQuietlyAndRequestsExit) {
  VMPtr<Object> o = Object::_VM_new();
  testing::internal::CaptureStdout();
  VMPtr<Thread> t = startThread([o = o.get()] {
    VMSynchronized guard(o);
    _VM_throw(VMExitException::_VM_new(3));
  });
  ASSERT_TRUE(waitForEnd(t));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(_VM_vm->exitRequested, 1);
  EXPECT_FALSE(t->isAlive());
  EXPECT_EQ(o->_VM_monitorCount, 0) << "the synchronized block was left on the way out";
}

}  // namespace
}  // namespace jthreads_test
