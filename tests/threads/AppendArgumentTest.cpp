// StringBuffer.append(String) appends the text its argument named at the
// call. A static, native or weak reference passed straight in is read by
// nobody after the call: the buffer's monitor and a growing allocation may
// let other threads run (and collect), and what they do to the reference
// meanwhile must not change what is appended or free it.

#include "JavaTestSupport.h"
#include "JavaThreadTestSupport.h"
#include "VMHeap.h"
#include "VMMonitor.h"
#include "java_lang_NullPointerException.h"
#include "java_lang_StringBuffer.h"

namespace jthreads_test {
namespace {

using java::lang::String;
using java::lang::StringBuffer;
using java::lang::Thread;
using java_test::jstr;
using java_test::show;
using java_test::text;

// The references as translated code holds `Holder.text`: a class static,
// and a weak reference that alone reaches its String.
VMStatic<String> heldText;
VMWeak<String> weakText;

VMPtr<StringBuffer> newBuffer() {
  VMPtr<StringBuffer> b = StringBuffer::_VM_new();
  b->_VM_init();
  return b;
}

// Runs `body`; the name of what it threw, or "" when nothing.
template <class F>
std::string thrownBy(F&& body) {
  try {
    body();
  } catch (java::lang::NullPointerException* e) {
    VMPtr<java::lang::NullPointerException> held(e);
    return "NullPointerException";
  } catch (java::lang::Throwable* t) {
    VMPtr<java::lang::Throwable> held(t);
    return t->_VM_getClass()->_VM_name.c_str();
  }
  return "";
}

// Another thread calls append(heldText) and blocks on the buffer's monitor,
// which this thread holds; meanwhile the static is pointed elsewhere or
// cleared. The other thread still appends the text of its call.
TEST_F(JavaThreads, AppendOfAStaticChangedWhileWaitingForTheMonitor) {
  struct Case {
    const char* name;
    const char16_t* replacement;  // null: the static is cleared
  };
  for (const Case& c : {Case{"another text", u"after"}, Case{"null", nullptr}}) {
    SCOPED_TRACE(c.name);
    VMPtr<StringBuffer> buffer = newBuffer();
    heldText = jstr(u"before");
    std::string thrown = "not run";
    VMPtr<Thread> appender;
    {
      VMSynchronized guard(buffer);
      appender = startThread([b = buffer.get(), &thrown] { thrown = thrownBy([b] { b->append(heldText); }); });
      ASSERT_TRUE(waitUntil([] { return _VM_monitorContenders > 0; }));
      heldText = c.replacement ? jstr(c.replacement) : VMPtr<String>();
    }
    ASSERT_TRUE(waitForEnd(appender));
    EXPECT_EQ(thrown, "");
    EXPECT_EQ(show(text(buffer->toString())), "before");
  }
  heldText = nullptr;
}

// The buffer grows while the heap is full: the allocator collects and lets
// the waiting thread run, which points the static at a one-character text.
// The hundred characters of the call are copied, not a hundred read from
// the short text's array.
TEST_F(JavaThreads, AppendOfAStaticChangedWhileTheBufferGrows) {
  const std::u16string before(100, u'b');
  heldText = jstr(before);
  VMPtr<String> shorter = jstr(u"x");
  VMPtr<StringBuffer> buffer = newBuffer();
  std::pair<uint64_t, uint64_t> old{};
  VMPtr<Thread> other = startThread([&old, s = shorter.get()] {
    restoreHeap(old);
    heldText = VMPtr<String>(s);
    events.push_back("changed");
  });
  ASSERT_TRUE(threads_test::waitForGlobalLockWaiters(1));

  old = squeezeHeap(0);
  const std::string thrown = thrownBy([&] { buffer->append(heldText); });
  ASSERT_TRUE(waitForEnd(other));

  EXPECT_TRUE(happened("changed"));
  EXPECT_EQ(thrown, "");
  EXPECT_EQ(show(text(buffer->toString())), show(before));
  heldText = nullptr;
}

// Only a weak reference reaches the String, and the buffer's growth
// collects (the heap's limit is put below what is in use, as in the
// stress mode every allocation collects): the String is appended whole.
TEST_F(JavaThreads, AppendOfAWeakReferenceWhoseStringOnlyTheCallHolds) {
  VMPtr<StringBuffer> buffer = newBuffer();
  const std::u16string longer(40, u'w');
  weakText = jstr(longer);
  _VM_heapState().limit = 0;
  const uint64_t collections = _VM_vm->collectionCount;
  const std::string thrown = thrownBy([&] { buffer->append(weakText); });
  EXPECT_GT(_VM_vm->collectionCount, collections);
  EXPECT_EQ(thrown, "");
  EXPECT_EQ(show(text(buffer->toString())), show(longer));
  weakText = nullptr;
}

}  // namespace
}  // namespace jthreads_test
