/*
 * Tracks which registered regions each pointer is on and turns that into press and release reports
 * to the canvas. Keys whose code has a key index live in a dense table: keyStates holds
 * keyStateCount active entries, and keySlots maps each key index to its entry or to -1. Own-key
 * regions carry a state of their own instead. A pointer event clears the previous event's
 * transitions, hit-tests every region to mark keys touched, advances each key state, then reports
 * and prunes released keys. update turns the per-pointer hits into each region's per-frame touched
 * flag.
 */
#include "tq_input_PointerInputKeyManager.h"

#include "VMJava.h"
#include "VMSynchronized.h"
#include "tq_TqCanvas.h"

VM_REGISTER_CLASS(tq::input::PointerInputKeyManager, "tq.input.PointerInputKeyManager", "java.lang.Object",
                  VM_HAS_CLINIT);

namespace tq::input {

namespace {

VMPtr<PointerInputKeyRegion> regionAt(const VMPtr<java::util::Vector>& list, int32_t i) {
  return _VM_cast<PointerInputKeyRegion>(list->elementAt(i));
}

}  // namespace

VMStatic<java::util::Vector> PointerInputKeyManager::regions;
VMStatic<VMArray<PointerInputKeyManager::KeyState>> PointerInputKeyManager::keyStates;
int32_t PointerInputKeyManager::keyStateCount;
VMStatic<VMArray<int32_t>> PointerInputKeyManager::keySlots;
int32_t PointerInputKeyManager::originX;
int32_t PointerInputKeyManager::originY;
int32_t PointerInputKeyManager::pointerCount;
VMStatic<java::lang::Object> PointerInputKeyManager::keyLock;

void PointerInputKeyManager::_VM_clinit() {
  // With a count of 1, only pointer 0 passes the range check in pointerEvent.
  pointerCount = 1;
  keyLock = java::lang::Object::_VM_new()->_VM_init();
}

void PointerInputKeyManager::init() {
  _VM_clinitCheck();
  // The table is made once and survives later inits; every slot starts at -1, meaning no entry for
  // that key index. Entries are never dropped from the array, only moved past keyStateCount.
  if (!keyStates) {
    VMPtr<VMArray<KeyState>> states = VMArray<KeyState>::create(kKeyCount);
    VMPtr<VMArray<int32_t>> slots = VMArray<int32_t>::create(kKeyCount);
    for (int32_t i = 0; i < kKeyCount; ++i) slots->at(i) = -1;
    keySlots = slots;
    keyStates = states;
  }
  canvasChanged();
}

void PointerInputKeyManager::reset() {
  _VM_clinitCheck();
  regions = nullptr;
  keyStates = nullptr;
  keySlots = nullptr;
  keyStateCount = 0;
  originX = 0;
  originY = 0;
  pointerCount = 1;
}

void PointerInputKeyManager::canvasChanged() {
  _VM_clinitCheck();
  VMPtr<TqCanvas> canvas = TqCanvas::instance;
  // Kept so that pointerEvent can move screen coordinates into view coordinates before the hit
  // tests.
  originX = canvas->getViewX();
  originY = canvas->getViewY();
}

int32_t PointerInputKeyManager::keyIndex(int32_t code) {
  // Example: code 5 gives 5, -1 gives 64, -64 gives 127, and 0 or 64 gives -1.
  if (code >= 1 && code <= 63) return code;
  if (code >= -64 && code <= -1) return 63 - code;
  return -1;
}

void PointerInputKeyManager::pointerEvent(int32_t pointer, int32_t x, int32_t y, uint8_t down, uint8_t edge) {
  _VM_clinitCheck();
  // Events before init, with no regions, or from an unknown pointer are dropped without changing
  // any state.
  if (!regions || !keyStates || pointer < 0 || pointer >= pointerCount) return;
  x -= originX;
  y -= originY;
  // The whole event runs under the lock, the canvas's key calls included:
  // a releaseAll from the canvas thread between the hit tests and the
  // reports would otherwise leave a reported press without its table
  // entry, and the key held forever.
  VMSynchronized lock(keyLock);
  // pressed and released describe only the current event, so both are cleared first; held carries
  // across events.
  clearTransitions();
  VMPtr<java::util::Vector> list = regions;
  for (int32_t i = 0; list && i < list->size(); ++i) {
    VMPtr<Region> r = regionAt(list, i);
    if (!r->pointerHit) continue;
    r->pointerHit->at(pointer) = 0;
    // A release clears the latch before the hit test, so lifting inside a latching region does not
    // mark it hit.
    if (!down && r->pointerLatched) r->pointerLatched->at(pointer) = 0;
    // An own-key region's state is not in the table, so clearTransitions misses it. It is cleared
    // here and advanced right after this region's hit test.
    if (r->type == Region::kOwnKey && r->keyStateActive) clearKeyState(r->keyState.get());
    hitTest(pointer, x, y, down, edge, r.get());
    if (r->type == Region::kOwnKey && r->keyStateActive) {
      if (down) {
        updateKeyOnDown(r->keyState.get());
      } else {
        updateKeyOnUp(r->keyState.get());
      }
      r->updateRegionKey();
    }
  }
  // Table keys advance once per event, after every region has had its say, so a code shared by
  // several regions gets a single transition.
  for (int32_t i = 0; i < keyStateCount; ++i) {
    KeyState* k = keyStates->get(i).get();
    if (down) {
      updateKeyOnDown(k);
    } else {
      updateKeyOnUp(k);
    }
  }
  reportTransitions();
}

void PointerInputKeyManager::hitTest(int32_t pointer, int32_t x, int32_t y, uint8_t down, uint8_t edge,
                                     Region* r) {
  if (!r->enabled) return;
  const bool press = down && edge;
  const bool latching = r->mode == Region::kLatching && r->pointerLatched;
  if (r->contains(x, y)) {
    // A drag or release entering a latching region not pressed on it is
    // no touch of it.
    if (!latching || r->pointerLatched->at(pointer) || press) r->pointerHit->at(pointer) = 1;
    if (!down) {
      // A lift inside a region whose key is held counts as a tap for the next update, and the hit
      // is cleared so that touched comes from the tap alone. create is 0, so a release never makes
      // a key.
      VMPtr<KeyState> k = getKeyState(r, 0);
      if (k && k->held) {
        r->tapped = 1;
        r->pointerHit->at(pointer) = 0;
      }
    }
    // Mode 0 sets pressed on every down event inside the region. Dragging out therefore leaves
    // pressed at 0, and updateKeyOnDown reports a release.
    if (r->mode == 0 && down) touchKey(r);
    if (latching && press) r->pointerLatched->at(pointer) = 1;
  }
  if (latching) {
    // A latched pointer keeps the key touched while it is down, wherever it moves, until the
    // release clears the latch.
    if (down && r->pointerLatched->at(pointer)) touchKey(r);
    if (!down) r->pointerLatched->at(pointer) = 0;
  }
}

VMPtr<PointerInputKeyManager::KeyState> PointerInputKeyManager::reuseKeyState(VMPtr<KeyState> k, int32_t code) {
  if (k) {
    k->released = 0;
    k->held = 0;
  } else {
    k = KeyState::_VM_new()->_VM_init();
  }
  k->keyCode = static_cast<int8_t>(code);
  return k;
}

void PointerInputKeyManager::touchKey(Region* r) {
  VMPtr<KeyState> k = getKeyState(r, 1);
  if (k) k->pressed = 1;
}

VMPtr<PointerInputKeyManager::KeyState> PointerInputKeyManager::getKeyState(Region* r, uint8_t create) {
  const int32_t code = r->type;
  const int32_t index = keyIndex(code);
  if (index >= 0) {
    // Each key index owns at most one entry, so keyStateCount never passes kKeyCount and the slot
    // at keyStateCount always exists. Whatever sits there (an object parked by an earlier removal,
    // or null) is reused or replaced.
    if (keySlots->at(index) >= 0) return keyStates->get(keySlots->at(index));
    if (!create) return nullptr;
    VMPtr<KeyState> k = reuseKeyState(keyStates->get(keyStateCount), code);
    keyStates->set(keyStateCount, k);
    keySlots->at(index) = keyStateCount;
    ++keyStateCount;
    return k;
  }
  // Codes without a key index, other than the own-key type, have no key state, so their regions
  // report nothing.
  if (code != Region::kOwnKey) return nullptr;
  if (r->keyStateActive) return VMPtr<KeyState>(r->keyState);
  if (!create) return nullptr;
  VMPtr<KeyState> k = reuseKeyState(r->keyState, code);
  r->keyState = k;
  r->keyStateActive = 1;
  return k;
}

void PointerInputKeyManager::clearTransitions() {
  for (int32_t i = 0; i < keyStateCount; ++i) clearKeyState(keyStates->get(i).get());
}

void PointerInputKeyManager::clearKeyState(KeyState* k) {
  k->pressed = 0;
  k->released = 0;
}

void PointerInputKeyManager::updateKeyOnDown(KeyState* k) {
  // Trace: pressed 1 with held 0 is a press and sets held. Touched again, pressed 1 with held 1
  // gives nothing new. Not touched, pressed 0 with held 1 gives released 1.
  k->released = k->held && !k->pressed;
  k->pressed = k->pressed && !k->held;
  k->held = k->held || k->pressed;
}

void PointerInputKeyManager::updateKeyOnUp(KeyState* k) {
  // A held key reports a release when the pointer lifts; a key that was never held reports
  // nothing.
  if (k->held) {
    k->released = 1;
    k->pressed = 0;
    k->held = 0;
  } else {
    k->released = 0;
  }
}

void PointerInputKeyManager::reportTransitions() {
  for (int32_t i = 0; i < keyStateCount; ++i) {
    VMPtr<KeyState> k = keyStates->get(i);
    // pressed takes precedence over released. A released key leaves the table inside this loop,
    // because removeKeyState swaps the last entry into its slot.
    if (k->pressed) {
      VMPtr<TqCanvas>(TqCanvas::instance)->pressKey(k->keyCode);
    } else if (k->released) {
      VMPtr<TqCanvas>(TqCanvas::instance)->releaseKey(k->keyCode);
      removeKeyState(k->keyCode);
      --i;  // another entry has moved into this one
    }
  }
}

void PointerInputKeyManager::removeKeyState(int32_t code) {
  const int32_t index = keyIndex(code);
  if (index < 0 || keySlots->at(index) < 0) return;
  const int32_t slot = keySlots->at(index);
  // Swaps rather than overwrites, so the removed object stays just past the count for reuse.
  // Example: with count 3, removing slot 0 makes the count 2 and moves the entry from slot 2 to
  // slot 0, with its keySlots index repointed; the removed object then sits at 2.
  --keyStateCount;
  if (slot < keyStateCount) {
    VMPtr<KeyState> moved = keyStates->get(keyStateCount);
    keyStates->set(keyStateCount, keyStates->get(slot));
    keyStates->set(slot, moved);
    keySlots->at(keyIndex(moved->keyCode)) = slot;
  }
  keySlots->at(index) = -1;
}

void PointerInputKeyManager::update() {
  _VM_clinitCheck();
  VMSynchronized lock(keyLock);
  VMPtr<java::util::Vector> list = regions;
  for (int32_t i = 0; list && i < list->size(); ++i) {
    VMPtr<Region> r = regionAt(list, i);
    // touched reflects pointer 0 only, or a tap since the last update; tapped lasts a single
    // frame.
    r->touched = r->tapped || (r->pointerHit && r->pointerHit->at(0));
    r->tapped = 0;
    if (r->type == Region::kOwnKey) r->latch();
  }
}

void PointerInputKeyManager::releaseAll() {
  _VM_clinitCheck();
  VMSynchronized lock(keyLock);
  if (keyStateCount > 0) {
    // Slots and the count are cleared, but the objects stay in the array for reuse. Only keys that
    // are held get a release.
    for (int32_t i = 0; i < kKeyCount; ++i) {
      if (keySlots->at(i) >= 0) keySlots->at(i) = -1;
    }
    for (int32_t i = 0; i < keyStateCount; ++i) {
      VMPtr<KeyState> k = keyStates->get(i);
      if (k->held) VMPtr<TqCanvas>(TqCanvas::instance)->releaseKey(k->keyCode);
    }
    keyStateCount = 0;
  }
  VMPtr<java::util::Vector> list = regions;
  for (int32_t i = 0; list && i < list->size(); ++i) {
    VMPtr<Region> r = regionAt(list, i);
    r->touched = 0;
    r->tapped = 0;
    for (VMArray<uint8_t>* flags : {r->pointerHit.get(), r->pointerLatched.get()}) {
      for (int32_t p = 0; flags && p < flags->length; ++p) flags->at(p) = 0;
    }
    if (r->type == Region::kOwnKey) resetOwnKey(r.get());
  }
}

uint8_t PointerInputKeyManager::addRegion(VMPtr<Region> region) {
  if (!region) return 0;
  _VM_clinitCheck();
  VMSynchronized lock(keyLock);
  if (!regions) regions = java::util::Vector::_VM_new()->_VM_init();
  VMPtr<java::util::Vector> list = regions;
  if (list->contains(region)) return 0;
  // The arrays are sized by pointerCount at registration. Only latching regions get a latch array,
  // and hitTest checks that it exists before using it.
  VMPtr<VMArray<uint8_t>> hit = VMArray<uint8_t>::create(pointerCount);
  VMPtr<VMArray<uint8_t>> latched;
  if (region->mode == Region::kLatching) latched = VMArray<uint8_t>::create(pointerCount);
  region->pointerHit = hit;
  region->pointerLatched = latched;
  list->addElement(region);
  return 1;
}

uint8_t PointerInputKeyManager::removeRegion(VMPtr<Region> region) {
  _VM_clinitCheck();
  VMSynchronized lock(keyLock);
  VMPtr<java::util::Vector> list = regions;
  if (!list || !list->removeElement(region)) return 0;
  dropPointerState(region.get());
  releaseUnboundKeys();
  return 1;
}

// A removed region forgets its pointers and lets go of its own key, so
// that it starts clean when it is registered again.
void PointerInputKeyManager::dropPointerState(Region* r) {
  r->pointerHit = nullptr;
  r->pointerLatched = nullptr;
  if (r->type == Region::kOwnKey) resetOwnKey(r);
}

// Keys held by a pointer whose code no registered region has any more go
// up: nothing could release them later, and the canvas would keep them
// held into the next scene.
void PointerInputKeyManager::releaseUnboundKeys() {
  VMPtr<TqCanvas> canvas = TqCanvas::instance;
  for (int32_t i = 0; i < keyStateCount; ++i) {
    VMPtr<KeyState> k = keyStates->get(i);
    // getRegionCount counts the regions whose type equals the key code. Own-key states never sit
    // in the table, so only codes with a key index are checked here.
    if (getRegionCount(k->keyCode) > 0) continue;
    if (k->held && canvas) canvas->releaseKey(k->keyCode);
    removeKeyState(k->keyCode);
    --i;  // another entry has moved into this one
  }
}

void PointerInputKeyManager::resetOwnKey(Region* r) {
  r->releaseOwnKey();
  r->keyStateActive = 0;
  VMPtr<KeyState> k = r->keyState;
  if (!k) return;
  clearKeyState(k.get());
  k->held = 0;
}

int32_t PointerInputKeyManager::removeRegions(int32_t type) {
  _VM_clinitCheck();
  // Example: 200 or -65 returns 0 without taking the lock.
  if (type != 0 && type != Region::kOwnKey && (type < -64 || type > 63)) return 0;
  VMSynchronized lock(keyLock);
  VMPtr<java::util::Vector> list = regions;
  if (!list) return 0;
  if (type == 0) {
    // Each region is dropped before the list is discarded. With no list left, releaseUnboundKeys
    // finds no region for any key and releases every held one.
    for (int32_t i = 0; i < list->size(); ++i) dropPointerState(regionAt(list, i).get());
    regions = nullptr;
    releaseUnboundKeys();
    return 0;
  }
  int32_t removed = 0;
  // The index advances only past regions that are kept, since a removal shifts the next region
  // into i.
  for (int32_t i = 0; i < list->size();) {
    VMPtr<Region> r = regionAt(list, i);
    if (r->type != type) {
      ++i;
      continue;
    }
    list->removeElementAt(i);
    dropPointerState(r.get());
    ++removed;
  }
  releaseUnboundKeys();
  return removed;
}

int32_t PointerInputKeyManager::getRegionCount(int32_t type) {
  _VM_clinitCheck();
  VMPtr<java::util::Vector> list = regions;
  if (!list) return 0;
  if (type == 0) return list->size();
  int32_t count = 0;
  for (int32_t i = 0; i < list->size(); ++i) {
    if (regionAt(list, i)->type == type) ++count;
  }
  return count;
}

int32_t PointerInputKeyManager::getRegions(VMPtr<VMArray<Region>> dest, int32_t type) {
  _VM_clinitCheck();
  VMPtr<java::util::Vector> list = regions;
  if (!dest || !list) return 0;
  // type is compared as a byte, so values outside -128..127 wrap before matching.
  const int8_t wanted = static_cast<int8_t>(type);
  int32_t copied = 0;
  for (int32_t i = 0; i < list->size() && copied < dest->length; ++i) {
    VMPtr<Region> r = regionAt(list, i);
    if (wanted == 0 || r->type == wanted) dest->set(copied++, r);
  }
  return copied;
}

uint8_t PointerInputKeyManager::setOption(int32_t option) { return option == 0; }

}  // namespace tq::input
