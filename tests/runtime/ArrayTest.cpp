// Arrays: creation, zero filling, bounds checks, the store check and
// multi-dimensional creation.
#include <gtest/gtest.h>

#include <cstring>

#include "VMArray.h"
#include "VMCollector.h"
#include "VMJava.h"
#include "VMTestEnv.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "java_lang_ArrayStoreException.h"
#include "java_lang_NegativeArraySizeException.h"
#include "java_lang_String.h"

using namespace java::lang;

namespace {

// Counts the arrays among all objects the collector tracks, using dynamic_cast on VMArray_Base.
int liveArrays() {
  int n = 0;
  for (uint32_t i = 0; i < _VM_objects().count; ++i) n += dynamic_cast<VMArray_Base*>(_VM_objects()[i]) != nullptr;
  return n;
}

TEST(Array, NewArraysAreZeroFilledWithTheirKindAndElementSize) {
  VMTestEnv::start();
  VMPtr<VMArray<int64_t>> longs = VMArray<int64_t>::create(3);
  EXPECT_EQ(longs->length, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(longs->at(i), 0);
  EXPECT_EQ(longs->_VM_kind, VM_KIND_LONG);
  EXPECT_EQ(longs->_VM_elementSize, 8);
  VMPtr<VMArray<String>> strings = VMArray<String>::create(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(strings->get(i).isNull());
  EXPECT_EQ(strings->_VM_kind, VM_KIND_REFERENCE);
  EXPECT_EQ(strings->_VM_elementSize, 8) << "references are pointers";
  VMPtr<VMArray<int32_t>> empty = VMArray<int32_t>::create(0);
  EXPECT_EQ(empty->length, 0);
  // Even a zero-length array gets a non-null data pointer.
  EXPECT_NE(empty->_VM_data, nullptr);
  // Each kind is paired with the size at the same position. Kind 1 is the exception: its expected
  // size is 8, whatever the table holds. Kinds 0, 2 and 12 have size 0.
  const int32_t sizes[] = {0, 4, 4, 8, 1, 1, 2, 2, 0, 4, 8, 0};
  const int32_t kinds[] = {0, 1, 6, 7, 4, 8, 5, 9, 2, 10, 11, 12};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(VMArray_Base::getElementSize(kinds[i]), kinds[i] == 1 ? 8 : sizes[i]) << kinds[i];
  }
}

// Arrays live in blocks that earlier, dead objects filled: a new array is
// zero wherever it is not a copy, whatever the block held before.
TEST(Array, NewArraysAndCopiesAreZeroInReusedBlocks) {
  VMTestEnv::start();
  const int32_t lengths[] = {1, 3, 8, 40, 1000};
  // Makes byte and char arrays of each length and fills them with 0xA5 patterns. It then drops
  // them all and collects, so the freed blocks hold non-zero bytes when the next array takes them.
  auto dirtyBlocks = [&] {
    for (int32_t length : lengths) {
      for (int k = 0; k < 4; ++k) {
        VMPtr<VMArray<int8_t>> bytes = VMArray<int8_t>::create(length);
        std::memset(bytes->elements(), 0xA5, static_cast<size_t>(length));
        VMPtr<VMArray<char16_t>> chars = VMArray<char16_t>::create(length);
        for (int32_t i = 0; i < length; ++i) chars->at(i) = u'\xA5A5';
      }
    }
    _VM_collect();
  };
  VMPtr<VMArray<char16_t>> source = VMArray<char16_t>::create(10);
  for (int32_t i = 0; i < 10; ++i) source->at(i) = static_cast<char16_t>(u'a' + i);
  struct Case {
    int32_t keep, length;
  };
  // createCopy keeps the first keep elements of source and zeroes the rest up to length. {3, 10}
  // copies 'a' to 'c' and then seven zeros. {7, 1000} goes well past the source's 10 elements.
  for (const Case c : {Case{0, 0}, Case{0, 5}, Case{3, 3}, Case{3, 10}, Case{10, 10}, Case{7, 1000}}) {
    dirtyBlocks();
    VMPtr<VMArray<char16_t>> copy = VMArray<char16_t>::createCopy(source.get(), c.keep, c.length);
    ASSERT_EQ(copy->length, c.length);
    for (int32_t i = 0; i < c.length; ++i) {
      EXPECT_EQ(copy->at(i), i < c.keep ? source->at(i) : 0) << c.keep << " of " << c.length << " at " << i;
    }
    // A copy must carry the same class object as an array made with create.
    EXPECT_EQ(copy->_VM_getClass(), VMArray<char16_t>::classObject());
  }
  for (int32_t length : lengths) {
    dirtyBlocks();
    VMPtr<VMArray<int8_t>> bytes = VMArray<int8_t>::create(length);
    for (int32_t i = 0; i < length; ++i) ASSERT_EQ(bytes->at(i), 0) << length;
  }
  // keep 4 is above length 3, and keep 11 is above the source's 10 elements. Both throw
  // ArrayIndexOutOfBoundsException, while a negative length throws NegativeArraySizeException.
  EXPECT_THROW(VMArray<char16_t>::createCopy(source.get(), 4, 3), ArrayIndexOutOfBoundsException*);
  EXPECT_THROW(VMArray<char16_t>::createCopy(source.get(), 11, 20), ArrayIndexOutOfBoundsException*);
  EXPECT_THROW(VMArray<char16_t>::createCopy(source.get(), 0, -1), NegativeArraySizeException*);
}

TEST(Array, NegativeLengthsThrowBeforeAnythingIsAllocated) {
  VMTestEnv::start();
  EXPECT_THROW(VMArray<int32_t>::create(-1), NegativeArraySizeException*);
  // Dead arrays of earlier tests go first (a collection in between would
  // change the count).
  _VM_collect();
  // Taken after the collection, the count would only change if a failed multi-dimensional creation
  // left partly built rows behind. That holds whether the outer or the inner length is negative.
  const int arrays = liveArrays();
  EXPECT_THROW((VMArray<int32_t, 2>::createMulti(2, 3, -1)), NegativeArraySizeException*);
  EXPECT_THROW((VMArray<int32_t, 2>::createMulti(2, -3, 1)), NegativeArraySizeException*);
  EXPECT_EQ(liveArrays(), arrays);
}

TEST(Array, EveryAccessIsBoundsChecked) {
  VMTestEnv::start();
  VMPtr<VMArray<int32_t>> ints = VMArray<int32_t>::create(2);
  VMPtr<VMArray<String>> strings = VMArray<String>::create(2);
  // INT32_MIN and INT32_MAX test that the bounds check has no overflow or sign slip. The message
  // must end with the index exactly as given.
  for (int32_t index : {-1, 2, INT32_MIN, INT32_MAX}) {
    try {
      ints->at(index) = 1;
      FAIL() << index;
    } catch (ArrayIndexOutOfBoundsException* e) {
      VMPtr<ArrayIndexOutOfBoundsException> error(e);
      VMCString expected("Array index out of range: ");
      expected.append(std::to_string(index).c_str());
      EXPECT_TRUE(error->getMessage()->_VM_equals(expected.c_str()));
    }
    EXPECT_THROW(strings->get(index), ArrayIndexOutOfBoundsException*);
    EXPECT_THROW(strings->set(index, nullptr), ArrayIndexOutOfBoundsException*);
    EXPECT_THROW(strings->getObject(index), ArrayIndexOutOfBoundsException*);
    // setObject on a primitive array stores nothing, yet it still checks the index first.
    EXPECT_THROW(ints->setObject(index, nullptr), ArrayIndexOutOfBoundsException*);
  }
  ints->at(1) = 7;
  EXPECT_EQ(ints->at(1), 7);
}

TEST(Array, UntypedStoresAreStoreChecked) {
  VMTestEnv::start();
  VMPtr<VMArray<String>> strings = VMArray<String>::create(2);
  VMPtr<String> s = String::_VM_fromUTF8("s");
  VMPtr<Object> o = Object::_VM_new();
  VMPtr<VMArray_Base> untyped = strings;
  untyped->setObject(0, s.get());
  EXPECT_EQ(untyped->getObject(0), static_cast<Object*>(s.get()));
  // The element type is checked against the array's actual type even through a VMArray_Base
  // pointer. A plain Object cannot go into a String array.
  EXPECT_THROW(untyped->setObject(1, o.get()), ArrayStoreException*);
  EXPECT_TRUE(strings->get(1).isNull()) << "the failed store changed nothing";
  untyped->setObject(0, nullptr);
  EXPECT_TRUE(strings->get(0).isNull());
  // Primitive arrays have no objects to give or take.
  VMPtr<VMArray<int32_t>> ints = VMArray<int32_t>::create(1);
  ints->at(0) = 5;
  // On primitive arrays, getObject gives null and setObject leaves the element as it was.
  EXPECT_EQ(ints->getObject(0), nullptr);
  ints->setObject(0, o.get());
  EXPECT_EQ(ints->at(0), 5);
}

TEST(Array, MultiDimensionalCreationHonoursItsCount) {
  VMTestEnv::start();
  using Rows = VMArray<int32_t, 2>;
  // The first argument is how many dimensions to allocate. With 2 and an inner length of 0, each
  // row is a real empty array. With 1, the rows stay null.
  VMPtr<Rows> empties = Rows::createMulti(2, 3, 0);  // new int[3][0]
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(empties->get(i).isNull());
    EXPECT_EQ(empties->get(i)->length, 0);
  }
  VMPtr<Rows> nulls = Rows::createMulti(1, 3);  // new int[3][]
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(nulls->get(i).isNull());
  VMPtr<Rows> grid = Rows::createMulti(2, 3, 2);
  // Each row must be its own array, so a write to row 2 leaves row 1 at 0.
  EXPECT_NE(grid->get(0).get(), grid->get(1).get());
  grid->get(2)->at(1) = 9;
  EXPECT_EQ(grid->get(2)->at(1), 9);
  EXPECT_EQ(grid->get(1)->at(1), 0);
  EXPECT_EQ(grid->_VM_getClass(), Rows::classObject());
}

}  // namespace
