/*
 * A chained hash table from int keys to objects. find walks one bucket's chain for get,
 * containsKey and put. put grows the bucket array through rehash once count reaches threshold,
 * then retries, while remove unlinks an entry in place. count tracks the entries across put,
 * remove and clear. clone rebuilds an equal table on a fresh instance.
 */
#include "tq_util_IntHashtable.h"

#include "VMCollector.h"
#include "VMJava.h"
#include "VMSynchronized.h"

VM_REGISTER_CLASS(tq::util::IntHashtable, "tq.util.IntHashtable", "java.lang.Object", 0);

namespace tq::util {

using java::lang::Object;

VMPtr<IntHashtable> IntHashtable::_VM_init(int32_t capacity) {
  Base::_VM_init();
  // Keeps bucketOf from taking a modulus by zero.
  if (capacity < 1) capacity = 1;
  table = Buckets::create(capacity);
  threshold = thresholdOf(capacity);
  count = 0;
  return VMPtr<IntHashtable>(this);
}

VMPtr<IntHashtable::Entry> IntHashtable::find(int32_t key) {
  // Hashes the key, then scans that one chain; the result is null when the key is absent.
  VMPtr<Entry> e = table->get(bucketOf(key, table->length));
  while (e && e->key != key) e = e->next;
  return e;
}

void IntHashtable::getKeys(VMPtr<VMArray<int32_t>> dest) {
  int32_t n = 0;
  forEachEntry([&](const VMPtr<Entry>& e) { dest->at(n++) = e->key; });
}

uint8_t IntHashtable::containsKey(int32_t key) { return static_cast<bool>(find(key)); }

void IntHashtable::clear() {
  // An empty table skips the sweep over its buckets.
  if (count == 0) return;
  count = 0;
  VMPtr<Buckets> buckets(table);
  for (int32_t i = buckets->length - 1; i >= 0; --i) buckets->set(i, VMPtr<Entry>());
}

VMPtr<Object> IntHashtable::remove(int32_t key) {
  VMSynchronized guard(this);
  VMPtr<Buckets> buckets(table);
  const int32_t index = bucketOf(key, buckets->length);
  VMPtr<Entry> previous;
  for (VMPtr<Entry> e = buckets->get(index); e; e = e->next) {
    if (e->key == key) {
      if (previous) {
        previous->next = e->next;
      } else {
        // The match was the chain head, so the bucket now starts at its successor.
        buckets->set(index, VMPtr<Entry>(e->next));
      }
      --count;
      return VMPtr<Object>(e->value);
    }
    previous = e;
  }
  return VMPtr<Object>();
}

void IntHashtable::getValues(VMPtr<VMArray<Object>> dest) {
  int32_t n = 0;
  forEachEntry([&](const VMPtr<Entry>& e) { dest->set(n++, VMPtr<Object>(e->value)); });
}

VMPtr<Object> IntHashtable::clone() {
  VMPtr<Buckets> buckets(table);
  VMPtr<IntHashtable> copy = _VM_new();
  copy->_VM_init(buckets->length);
  copy->threshold = threshold;
  for (int32_t i = buckets->length - 1; i >= 0; --i) {
    VMPtr<Entry> head = buckets->get(i);
    if (head) VMPtr<Buckets>(copy->table)->set(i, _VM_cast<Entry>(head->clone()));
  }
  copy->count = count;
  return copy;
}

uint8_t IntHashtable::isEmpty() { return count == 0; }

VMPtr<Object> IntHashtable::get(int32_t key) {
  VMPtr<Entry> e = find(key);
  return e ? VMPtr<Object>(e->value) : VMPtr<Object>();
}

VMPtr<Object> IntHashtable::put(int32_t key, VMPtr<Object> value) {
  VMPtr<Entry> e = find(key);
  if (e) {
    VMPtr<Object> old(e->value);
    e->value = value;
    return old;
  }
  // Capacity 1 has threshold (1 x 3) >> 2 = 0, so the first new key grows the table to 3
  // (threshold 2) before it is stored. The retried put finds the key absent again and stores it.
  if (count >= threshold) {
    rehash();
    return put(key, value);
  }
  VMPtr<Entry> added = Entry::_VM_new();
  added->_VM_init(key, value);
  // The allocation may have let another thread change the table: take the
  // bucket array afresh.
  VMPtr<Buckets> buckets(table);
  pushOnto(buckets, bucketOf(key, buckets->length), added);
  ++count;
  return VMPtr<Object>();
}

int32_t IntHashtable::size() { return count; }

void IntHashtable::rehash() {
  VMPtr<Buckets> old(table);
  // The product is formed in 64 bits before the cast back to int32.
  const int32_t capacity = static_cast<int32_t>(static_cast<int64_t>(old->length) * 2 + 1);
  VMPtr<Buckets> grown = Buckets::create(capacity);
  for (int32_t i = old->length - 1; i >= 0; --i) {
    VMPtr<Entry> e = old->get(i);
    while (e) {
      VMPtr<Entry> following(e->next);
      // Entries of one old chain that land in the same new bucket come out in reverse order.
      pushOnto(grown, bucketOf(e->key, capacity), e);
      e = following;
    }
  }
  table = grown;
  threshold = thresholdOf(capacity);
}

void IntHashtable::_VM_markReferences(int colour) {
  _VM_mark(table, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace tq::util
