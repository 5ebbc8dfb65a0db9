// Scoped references: the lists they live in, out-of-order destruction,
// conversion through interface bases and Java ==.
#include <gtest/gtest.h>

#include <optional>

#include "VMClassKit.h"
#include "VMTestEnv.h"
#include "VMThread.h"
#include "java_lang_NullPointerException.h"
#include "java_lang_String.h"

using java::lang::Object;

namespace {

// Counts the references linked into a list by walking from head through _VM_next until null, so
// the cost grows with the list's length.
int listLength(const VMRefList& list) {
  int n = 0;
  for (VMRef* r = list.head; r != nullptr; r = r->_VM_next()) ++n;
  return n;
}

// Compares node addresses only, not the objects they reference.
bool listHolds(const VMRefList& list, const VMRef* ref) {
  for (VMRef* r = list.head; r != nullptr; r = r->_VM_next()) {
    if (r == ref) return true;
  }
  return false;
}

// Tests compare this list's length with a count taken at their start, because earlier tests and
// VMTestEnv may leave references of their own on it.
const VMRefList& stack() { return VMTestEnv::mainThread()->stackList; }

TEST(Reference, DefaultIsANullStackReference) {
  VMTestEnv::start();
  const int before = listLength(stack());
  {
    VMPtr<Object> r;
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(r.getObject(), nullptr);
    EXPECT_EQ(r.scope(), VMScopeKind::Stack);
    // Even a null reference links itself into the stack list while it lives.
    EXPECT_EQ(listLength(stack()), before + 1);
  }
  EXPECT_EQ(listLength(stack()), before);
}

TEST(Reference, OutOfOrderDestructionUnlinksOnlyThatReference) {
  VMTestEnv::start();
  const int before = listLength(stack());
  // std::optional lets each reference be destroyed at a chosen moment instead of in reverse order
  // of making.
  std::optional<VMPtr<Object>> a(Object::_VM_new());
  std::optional<VMPtr<Object>> b(Object::_VM_new());
  std::optional<VMPtr<Object>> c(Object::_VM_new());
  // The address of the VMPtr is the list node that listHolds looks for.
  const VMRef* aRef = &*a;
  const VMRef* cRef = &*c;
  b.reset();  // in the middle
  EXPECT_EQ(listLength(stack()), before + 2);
  EXPECT_TRUE(listHolds(stack(), aRef));
  EXPECT_TRUE(listHolds(stack(), cRef));
  a.reset();  // at the end
  EXPECT_TRUE(listHolds(stack(), cRef));
  EXPECT_FALSE(listHolds(stack(), aRef));
  c.reset();  // the head
  EXPECT_EQ(listLength(stack()), before);
}

TEST(Reference, GlobalScopesKeepTheirOwnListsAndCopiesAreStackReferences) {
  VMTestEnv::start();
  VMPtr<Object> o = Object::_VM_new();
  const int stackBefore = listLength(stack());
  const int nativeBefore = listLength(_VM_nativeList);
  {
    VMStatic<Object> s(o);
    VMNative<Object> n(o);
    VMWeak<Object> w(o);
    EXPECT_EQ(s.scope(), VMScopeKind::Static);
    EXPECT_EQ(n.scope(), VMScopeKind::Native);
    EXPECT_EQ(w.scope(), VMScopeKind::Weak);
    EXPECT_TRUE(listHolds(_VM_staticList, &s));
    EXPECT_TRUE(listHolds(_VM_nativeList, &n));
    EXPECT_TRUE(listHolds(_VM_weakList, &w));
    // None of the three global scopes adds anything to the thread's stack list.
    EXPECT_EQ(listLength(stack()), stackBefore);
    VMPtr<Object> copy = n;  // a copy of a global reference is a local one
    EXPECT_EQ(copy.scope(), VMScopeKind::Stack);
    // Only n was added to the native list; the copy went onto the stack list.
    EXPECT_EQ(listLength(_VM_nativeList), nativeBefore + 1);
  }
  EXPECT_EQ(listLength(_VM_nativeList), nativeBefore);
  EXPECT_STREQ(_VM_scopeName(VMScopeKind::Instance), "instance scope");
  EXPECT_STREQ(_VM_scopeName(VMScopeKind::Weak), "weak scope");
}

// An interface as a virtual base, and a class implementing two of them.
class Named : public virtual Object {
  VM_INTERFACE_CLASS(Named)
};
class Counted : public virtual Object {
  VM_INTERFACE_CLASS(Counted)
};
// Item reaches Object through both interfaces, and all of them are virtual bases, so it has a
// single Object subobject.
class Item : public virtual Object, public virtual Named, public virtual Counted {
  VM_CLASS(Item, Object)
};

TEST(Reference, ConversionThroughAnInterfaceBaseKeepsIdentity) {
  VMTestEnv::start();
  VMPtr<Item> item(new Item());
  _VM_endConstruction(item.get());
  VMPtr<Counted> counted = item;
  VMPtr<Object> object = counted;
  // Going from Item to Counted to Object must still give the same Object address as converting
  // Item directly.
  EXPECT_EQ(object.get(), static_cast<Object*>(item.get()));
  EXPECT_NE(static_cast<void*>(counted.get()), static_cast<void*>(item.get())) << "a real base-pointer adjustment";
  // == compares the referenced objects, whatever the static types of the two references.
  EXPECT_TRUE(item == object);
  EXPECT_TRUE(counted == item);
  EXPECT_FALSE(object != counted);
  // A null reference to the implementing class converts to a null interface reference.
  VMPtr<Named> none = VMPtr<Item>();
  EXPECT_TRUE(none.isNull());
  EXPECT_TRUE(none == nullptr);
}

TEST(Reference, AssignmentStoresTheTargetOnly) {
  VMTestEnv::start();
  VMNative<Object> pin;
  VMPtr<Object> o = Object::_VM_new();
  pin = o;
  EXPECT_EQ(pin.scope(), VMScopeKind::Native);
  EXPECT_TRUE(pin == o);
  pin = nullptr;
  EXPECT_TRUE(pin.isNull());
}

TEST(Reference, NullDereferenceThrowsNullPointerException) {
  VMTestEnv::start();
  VMPtr<Object> none;
  // The exception is thrown as a pointer, so the matcher names the pointer type.
  EXPECT_THROW(none->hashCode(), java::lang::NullPointerException*);
  VMField<Object> field;
  EXPECT_THROW(field->hashCode(), java::lang::NullPointerException*);
}

TEST(ReferenceDeathTest, StackReferenceWithoutAThreadIsFatal) {
  // Run again rather than copied: this process may have a VM and a main
  // thread from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The empty pattern accepts any output; only exit code 1 is checked.
  EXPECT_EXIT({ VMPtr<Object> r; }, testing::ExitedWithCode(1), "");
}

}  // namespace

// Each class is registered under a Java name with java.lang.Object as its superclass; only the two
// interfaces carry VM_INTERFACE.
VM_REGISTER_CLASS(Named, "test.Named", "java.lang.Object", VM_INTERFACE);
VM_REGISTER_CLASS(Counted, "test.Counted", "java.lang.Object", VM_INTERFACE);
VM_REGISTER_CLASS(Item, "test.Item", "java.lang.Object", 0);
// Item's interfaces are listed by their registered names, matching its C++ bases.
VM_IMPLEMENTS(Item, "test.Named");
VM_IMPLEMENTS(Item, "test.Counted");
