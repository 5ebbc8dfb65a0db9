// Vector and its enumeration: capacities, sizes and contents after scripted
// operations are checked against Java 17 (vector.txt, made by
// tools/javagen/IoTables.java); exception messages, the checks of negative
// indices and the live enumeration are this system's own and checked here.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "IoTestSupport.h"
#include "VMCollector.h"
#include "VMTestEnv.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_IndexOutOfBoundsException.h"
#include "java_lang_NullPointerException.h"
#include "java_util_Enumeration.h"
#include "java_util_NoSuchElementException.h"
#include "java_util_Vector.h"

namespace vector_test {

using java::lang::ArrayIndexOutOfBoundsException;
using java::lang::Object;
using java::lang::String;
using java::util::Enumeration;
using java::util::NoSuchElementException;
using java::util::Vector;
using namespace io_test;

namespace {

// Builds a Vector through the two-argument constructor. Its first argument is the initial capacity
// and its second the capacity increment, which GrowthFromZeroAndByIncrement traces. A negative
// capacity throws from _VM_init.
VMPtr<Vector> vector(int32_t capacity, int32_t increment) {
  VMPtr<Vector> v = Vector::_VM_new();
  v->_VM_init(capacity, increment);
  return v;
}

// A vector of the given texts ("" stands for null).
VMPtr<Vector> vectorOf(std::initializer_list<const char*> items) {
  VMPtr<Vector> v = Vector::_VM_new();
  v->_VM_init();
  for (const char* item : items) {
    // An empty text is the marker for null, so this helper can never store a real empty String.
    if (*item == 0) {
      v->addElement(VMPtr<Object>());
    } else {
      v->addElement(jstr(item));
    }
  }
  return v;
}

// A null slot reads as "null", as Java's toString prints it, so nulls and texts compare as plain
// strings.
std::string textOf(const VMPtr<Object>& o) { return o ? show(o->toString()) : "null"; }

// Java's toString without the blank after each comma, as the table has it.
std::string compact(const VMPtr<Vector>& v) {
  std::string s = show(v->toString());
  // Each pass erases only the blank, at at+1, and searches again from the start. For example, "[a,
  // b, c]" becomes "[a,b, c]" and then "[a,b,c]".
  for (size_t at; (at = s.find(", ")) != std::string::npos;) s.erase(at + 1, 1);
  return s;
}

TEST(VectorTable, CapacitiesSizesAndContentsAsJavaHasThem) {
  VMTestEnv::start();
  VMPtr<Vector> v;
  // The vector v carries over from row to row, so each script in the table starts with a "new" row
  // before its first operation.
  for (const Row& row : readTable("vector.txt")) {
    SCOPED_TRACE(showRow(row));
    const std::string& op = row[0];
    if (op == "new") {
      v = vector(std::stoi(row[1]), std::stoi(row[2]));
      continue;
    }
    if (op == "string") {
      EXPECT_EQ(compact(v), row[2]);
      continue;
    }
    if (op == "add") {
      v->addElement(jstr(row[1].c_str()));
    } else if (op == "insert") {
      // In an insert row the index is field 1 and the text is field 2. insertElementAt takes the
      // element first and the index second.
      v->insertElementAt(jstr(row[2].c_str()), std::stoi(row[1]));
    } else if (op == "remove") {
      v->removeElementAt(std::stoi(row[1]));
    } else if (op == "ensure") {
      v->ensureCapacity(std::stoi(row[1]));
    } else if (op == "setSize") {
      v->setSize(std::stoi(row[1]));
    } else if (op == "trim") {
      v->trimToSize();
    } else if (op == "removeAll") {
      v->removeAllElements();
    } else {
      FAIL() << "unknown operation";
    }
    // Every mutating row ends with the expected capacity and then the expected size, whatever the
    // number of fields before them.
    const size_t n = row.size();
    EXPECT_EQ(v->capacity(), std::stoi(row[n - 2]));
    EXPECT_EQ(v->size(), std::stoi(row[n - 1]));
    // After every operation the slots from size up to capacity must be null. A removal or shrink
    // therefore has to clear references, not just lower the count.
    for (int32_t i = v->size(); i < v->capacity(); ++i) {
      EXPECT_EQ(v->elementData->elements()[i], nullptr) << "slot " << i << " past the end";
    }
  }
}

TEST(Vector, GrowthFromZeroAndByIncrement) {
  VMTestEnv::start();
  VMPtr<Vector> zero = vector(0, 0);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 3; ++i) {
    zero->addElement(jstr("x"));
    capacities.push_back(zero->capacity());
  }
  // From capacity 0 with increment 0, the first add gives capacity 1. Later growth doubles it: 1,
  // 2, then 4.
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4}));

  VMPtr<Vector> stepped = vector(4, 3);
  capacities.clear();
  for (int i = 0; i < 8; ++i) {
    stepped->addElement(jstr("x"));
    capacities.push_back(stepped->capacity());
  }
  // With capacity 4 and increment 3, the fifth add grows the capacity to 4+3 = 7. The eighth add
  // grows it to 7+3 = 10.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 4, 4, 4, 7, 7, 7, 10}));
  VMPtr<Vector> jump = vector(4, 3);
  jump->ensureCapacity(5);
  // A request of 20 is more than one step of the increment, so the capacity becomes the requested
  // value itself.
  jump->ensureCapacity(20);
  EXPECT_EQ(jump->capacity(), 20);

  EXPECT_EQ(thrownMessage<java::lang::IllegalArgumentException>([] { vector(-1, 0); }), "Negative initialCapacity");
}

TEST(Vector, IndexErrorsCarryTheirMessages) {
  VMTestEnv::start();
  VMPtr<Vector> v = vectorOf({"a", "b", "c", "d", "e"});
  // lastIndexOf from index 5 on a size of 5 throws. Yet indexOf from 5 and lastIndexOf from -1
  // just find nothing and return -1.
  EXPECT_EQ(thrownMessage<java::lang::IndexOutOfBoundsException>([&] { v->lastIndexOf(jstr("a"), 5); }),
            "index >= elementCount");
  EXPECT_EQ(v->indexOf(jstr("a"), 5), -1);
  EXPECT_EQ(v->lastIndexOf(jstr("a"), -1), -1);
  const char* tooFar = "index >= elementCount";
  EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { v->elementAt(5); }), tooFar);
  EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { v->setElementAt(jstr("x"), 5); }), tooFar);
  EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { v->removeElementAt(5); }), tooFar);
  // Inserting at index 6 is past size() and throws. Inserting at size() itself is allowed, as the
  // next lines show.
  EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { v->insertElementAt(jstr("x"), 6); }), tooFar);
  EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { v->setSize(-1); }), "new size is negative");

  v->insertElementAt(jstr("f"), v->size());  // at size(): appends
  EXPECT_EQ(show(v->toString()), "[a, b, c, d, e, f]");
}

// A negative index is refused before the vector changes: no growth, no
// shift, no store.
TEST(Vector, NegativeIndicesChangeNothing) {
  VMTestEnv::start();
  // Each call passes a negative index to a full vector of capacity 2. The null search uses -2 so
  // the message is seen to carry the index it was given.
  const std::vector<std::pair<const char*, std::function<void(Vector*)>>> calls = {
      {"elementAt", [](Vector* v) { v->elementAt(-1); }},
      {"setElementAt", [](Vector* v) { v->setElementAt(jstr("x"), -1); }},
      {"insertElementAt", [](Vector* v) { v->insertElementAt(jstr("x"), -1); }},
      {"removeElementAt", [](Vector* v) { v->removeElementAt(-1); }},
      {"indexOf", [](Vector* v) { v->indexOf(jstr("a"), -1); }},
      {"indexOf of null", [](Vector* v) { v->indexOf(VMPtr<Object>(), -2); }},
  };
  for (const auto& entry : calls) {
    SCOPED_TRACE(entry.first);
    VMPtr<Vector> full = vector(2, 0);
    full->addElement(jstr("a"));
    full->addElement(jstr("b"));
    const int32_t index = std::string(entry.first) == "indexOf of null" ? -2 : -1;
    EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { entry.second(full.get()); }),
              "Array index out of range: " + std::to_string(index));
    // Any growth or store done before the index check would show up here as a changed capacity or
    // changed contents.
    EXPECT_EQ(full->capacity(), 2);
    EXPECT_EQ(show(full->toString()), "[a, b]");
  }
}

TEST(Vector, SearchesMatchByEqualsAndNullByNull) {
  VMTestEnv::start();
  VMPtr<Vector> v = vectorOf({"a", "", "b", "a", ""});
  EXPECT_EQ(v->indexOf(VMPtr<Object>()), 1);
  EXPECT_EQ(v->lastIndexOf(VMPtr<Object>()), 4);
  EXPECT_EQ(v->indexOf(jstr("a")), 0);  // another String object of the same text
  EXPECT_EQ(v->indexOf(jstr("a"), 1), 3);
  // The search runs backward from index 2 over b, null, a, so the answer is 0.
  EXPECT_EQ(v->lastIndexOf(jstr("a"), 2), 0);
  EXPECT_TRUE(v->contains(jstr("b")));
  EXPECT_FALSE(v->contains(jstr("c")));
  EXPECT_EQ(show(v->toString()), "[a, null, b, a, null]");

  EXPECT_TRUE(v->removeElement(jstr("a")));
  EXPECT_FALSE(v->removeElement(jstr("c")));
  EXPECT_EQ(show(v->toString()), "[null, b, a, null]");
  // Removing the first "a" shifts the later elements left and shrinks the size from 5 to 4. The
  // vacated last slot must then be null.
  EXPECT_EQ(v->elementData->elements()[4], nullptr);  // the freed slot
  EXPECT_EQ(textOf(v->firstElement()), "null");
  EXPECT_EQ(textOf(v->lastElement()), "null");
  EXPECT_EQ(textOf(v->elementAt(2)), "a");
}

TEST(Vector, SetSizeClearsDroppedSlotsAndRemoveAllKeepsTheCapacity) {
  VMTestEnv::start();
  VMPtr<Vector> v = vectorOf({"a", "b", "c", "d", "e"});
  v->setSize(2);
  EXPECT_EQ(v->size(), 2);
  for (int32_t i = 2; i < 5; ++i) EXPECT_EQ(v->elementData->elements()[i], nullptr);
  v->setSize(4);
  // The slots cleared by setSize(2) come back as nulls, not as the old "c" and "d".
  EXPECT_EQ(show(v->toString()), "[a, b, null, null]");
  v->removeAllElements();
  EXPECT_TRUE(v->isEmpty());
  // vectorOf uses the default constructor, whose capacity is 10. removeAllElements keeps that
  // capacity.
  EXPECT_EQ(v->capacity(), 10);
  EXPECT_EQ(show(v->toString()), "[]");
  EXPECT_EQ(thrownMessage<NoSuchElementException>([&] { v->firstElement(); }), "<null>");
  EXPECT_EQ(thrownMessage<NoSuchElementException>([&] { v->lastElement(); }), "<null>");
  v->trimToSize();
  EXPECT_EQ(v->capacity(), 0);
  v->addElement(jstr("z"));
  // After trimToSize leaves capacity 0, the next add grows the capacity to 1, as from vector(0,
  // 0).
  EXPECT_EQ(v->capacity(), 1);
}

TEST(Vector, CopyInto) {
  VMTestEnv::start();
  VMPtr<Vector> v = vectorOf({"a", "", "b"});
  VMPtr<Vector::Objects> target = Vector::Objects::create(4);
  // Slot 3 is past the vector's three elements. Its value shows that copyInto writes only the
  // first size() slots.
  target->set(3, jstr("keep"));
  v->copyInto(target);
  EXPECT_EQ(textOf(target->get(0)), "a");
  EXPECT_EQ(textOf(target->get(1)), "null");
  EXPECT_EQ(textOf(target->get(2)), "b");
  EXPECT_EQ(textOf(target->get(3)), "keep");
  VMPtr<Vector::Objects> small = Vector::Objects::create(2);
  EXPECT_EQ(thrownMessage<ArrayIndexOutOfBoundsException>([&] { v->copyInto(small); }), "destination array too small");
  // The size check comes before any copying, so the short array stays untouched.
  EXPECT_EQ(small->get(0), nullptr);
  thrownMessage<java::lang::NullPointerException>([&] { v->copyInto(VMPtr<Vector::Objects>()); });
}

TEST(Vector, EnumerationReadsTheLiveVector) {
  VMTestEnv::start();
  VMPtr<Vector> v = vectorOf({"a", "b", "c"});
  VMPtr<Enumeration> e = v->elements();
  EXPECT_TRUE(e->hasMoreElements());
  EXPECT_EQ(textOf(e->nextElement()), "a");
  // The enumeration holds a position into the live vector, not a copy of it. After "a" that
  // position is 1, and the removal has moved "c" there.
  v->removeElementAt(0);  // "b" moves to the position already walked
  EXPECT_EQ(textOf(e->nextElement()), "c");
  EXPECT_FALSE(e->hasMoreElements());
  v->addElement(jstr("d"));
  // hasMoreElements compares the position with the current size, so an add after exhaustion makes
  // it true again.
  EXPECT_TRUE(e->hasMoreElements());
  EXPECT_EQ(textOf(e->nextElement()), "d");
  EXPECT_EQ(thrownMessage<NoSuchElementException>([&] { e->nextElement(); }), "VectorEnumerator");
}

TEST(Vector, ElementsAndEnumerationSurviveACollection) {
  VMTestEnv::start();
  VMPtr<Enumeration> e;
  {
    // With capacity 1 and increment 0, twenty adds replace the element array several times.
    VMPtr<Vector> v = vector(1, 0);
    for (int i = 0; i < 20; ++i) v->addElement(jstr(("item" + std::to_string(i)).c_str()));
    e = v->elements();
  }
  // Only the enumeration still reaches the vector here. Every element must survive the collection
  // and come back in order.
  _VM_collect();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(textOf(e->nextElement()), "item" + std::to_string(i));
}

}  // namespace

}  // namespace vector_test
