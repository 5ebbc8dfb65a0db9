/*
 * Sets up the general UI box, and handles its cached resources, frame placement, item arrays and
 * geometry. `setFrame` or `setCentredFrame` takes a frame from the resource cache and reads one of
 * its boxes into the shared `frameBox` array. From that box come the frame origin, the text area
 * and the bounds (`takeTextArea`), and for centred frames the first item slots (`placeItem`).
 * Items live in parallel arrays made together by `setItemCapacity`, so any later write at an index
 * below `itemCapacity` has all its arrays. `dispose` and `clear` share `dropResources` and differ
 * only in releasing the cache slots.
 */
#include "ui_Addon.h"

#include "GameIds.h"
#include "GameRules.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "ui_ResManager.h"

VM_REGISTER_CLASS(ui::Addon, "ui.Addon", "ui.MyObject", VM_INSTANTIABLE);

namespace ui {

using main::Main;
using tq::Frame;

// Pointer keeps its touch state in statics, so initialising the fresh touch object below rebuilds
// the shared arrays and forgets any press under way for every box.
VMPtr<Addon> Addon::_VM_init() {
  Base::_VM_init();
  boxWidth = gamerules::kGameWidth;
  boxHeight = gamerules::kGameHeight;
  touchedRow = -1;
  userFlag = 1;
  VMPtr<Ints> scratch = Ints::create(5);
  frameBox = scratch;
  VMPtr<Pointer> touch = Pointer::_VM_new();
  touch->_VM_init();
  pointer = touch;
  return VMPtr<Addon>(this);
}

// Acts only on a hidden-to-shown change of a list or board. Clearing the remembered press box
// means a release whose press began before the box appeared can never match in `releasedBox`.
void Addon::setVisible(uint8_t v) {
  if (v && !visible && (listMode || boardMode)) Pointer::forgetPress();
  MyObject::setVisible(v);
}

// --- Cached sets and regions ------------------------------------------------

VMPtr<Addon::Ints> Addon::boxOf(const VMPtr<Frame>& f, int32_t kind) {
  VMPtr<Ints> r = Ints::create(5);
  if (f) f->getBoxes(0, r, kind);
  return r;
}

VMPtr<Frame> Addon::cachedFrame(int32_t slot, int32_t index) {
  ResManager::_VM_clinitCheck();
  return VMPtr<VMArray<tq::AnimSet>>(ResManager::animSets)->get(slot)->getFrame(index);
}

VMPtr<java::lang::String> Addon::textOf(int32_t id) {
  Main::_VM_clinitCheck();
  return VMPtr<tq::util::text::Translation>(Main::translation)->getString(id);
}

// Example: bounds x 20, width 200, rowGap 4, decoration box (3, 5, 16, 16) gives (223, boxY + 9,
// 16, 16). Without a decoration the box stays all zeros, and Pointer ignores zero-sized regions
// when adding or removing them.
VMPtr<Addon::Ints> Addon::arrowBox(int32_t kind) {
  VMPtr<Frame> decor = decorFrame;
  VMPtr<Ints> r = boxOf(decor, kind);
  if (decor) {
    r->at(0) += boxX + boxWidth;
    r->at(1) += boxY + rowGap;
  }
  return r;
}

// The arrow regions are removed while `decorFrame` is still set: the arrow boxes are computed from
// it, so clearing it first would yield zero-sized boxes that removeRegion skips.
void Addon::dropResources(bool release) {
  VMPtr<Pointer> touch = pointer;
  touch->removeUpRegion(getUpArrowBox());
  touch->removeDownRegion(getDownArrowBox());
  touch->removeLeftRegion(getLeftArrowBox());
  touch->removeRightRegion(getRightArrowBox());
  if (frame) {
    frame = nullptr;
    if (release) ResManager::release(frameGobIndex, frameAnimSetIndex);
    frameGobIndex = frameAnimSetIndex = -1;
  }
  if (decorFrame) {
    decorFrame = nullptr;
    if (release) ResManager::release(decorGobIndex, decorAnimSetIndex);
    decorGobIndex = decorAnimSetIndex = -1;
  }
  // Without release, all four slot indices become -1 even for sets that were not held.
  // `decorResourceId` is left as it is in both cases.
  if (!release) frameGobIndex = frameAnimSetIndex = decorGobIndex = decorAnimSetIndex = -1;
}

// The slot indices are read right after `acquire`, the same way setFrame reads them for a set the
// caller has just acquired.
VMPtr<tq::AnimPlayer> Addon::acquireDecoration(int32_t animation, int32_t frameIndex) {
  if (decorResourceId == gameids::kDecorSprites) return VMPtr<tq::AnimPlayer>();
  decorResourceId = gameids::kDecorSprites;
  ResManager::acquire(gameids::kDecorSprites, gameids::kDecorAnims);
  decorGobIndex = ResManager::getGobIndex();
  decorAnimSetIndex = ResManager::getAnimSetIndex();
  VMPtr<tq::AnimPlayer> press = tq::AnimPlayer::_VM_new();
  press->_VM_init();
  press->setAnimSet(VMPtr<VMArray<tq::AnimSet>>(ResManager::animSets)->get(decorAnimSetIndex));
  press->setAnimation(animation);
  decorFrame = cachedFrame(decorAnimSetIndex, frameIndex);
  return press;
}

void Addon::takeDecorCellSize() {
  VMPtr<Frame> decor = decorFrame;
  if (decor) setCellSize(decor->getWidth(0), decor->getHeight(0));
}

// Steps the player by the current scene's `lastDelta`, and does nothing while no scene is current.
void Addon::advance(const VMPtr<tq::AnimPlayer>& press) {
  if (!press) return;
  scene::SceneManager::_VM_clinitCheck();
  VMPtr<Scene> current = scene::SceneManager::currentScene;
  if (current) press->update(current->lastDelta);
}

// `Pointer::down` is shared static state, so the press overlay follows pointer 0 whichever box
// owns it.
void Addon::paintPress(VMPtr<Graphics> g, const VMPtr<tq::AnimPlayer>& press, int32_t row, int32_t x, int32_t y) {
  Pointer::_VM_clinitCheck();
  if (!press || row != selectedRow || !Pointer::down->at(0)) return;
  press->setX(x);
  press->setY(y);
  press->paint(g);
}

void Addon::dispose() { dropResources(true); }

void Addon::clear() { dropResources(false); }

// Writes into the gob set of the decoration's cache slot, so `acquireDecoration` must have run
// first.
void Addon::setDecorPart(VMPtr<tq::Gob> g, int32_t index) {
  ResManager::_VM_clinitCheck();
  VMPtr<VMArray<tq::Gob, 2>>(ResManager::gobSets)->get(decorGobIndex)->set(index, g);
}

// --- Frame ---------------------------------------------------------------

void Addon::takeTextArea(int32_t x, int32_t y) {
  // Example: frameBox (10, 20, 100, 50) at (120, 160) gives a text area and bounds of (130, 180,
  // 100, 50).
  VMPtr<Ints> r = frameBox;
  textX = r->at(0) + x;
  textY = r->at(1) + y;
  textWidth = r->at(2);
  textHeight = r->at(3);
  setBounds(textX, textY, textWidth, textHeight);
}

// Only the first call adopts the latest acquired slots; later calls pick other frames from the
// same set. Integer division centres the frame: x 0, w 240 and a frame 200 wide give frameX 20; a
// frame 121 wide in w 100 gives x - 10.
void Addon::setFrame(int32_t frameIndex, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!frame) {
    frameGobIndex = ResManager::getGobIndex();
    frameAnimSetIndex = ResManager::getAnimSetIndex();
  }
  VMPtr<Frame> f = cachedFrame(frameAnimSetIndex, frameIndex);
  frame = f;
  f->getBoxes(0, VMPtr<Ints>(frameBox), 0);
  frameWidth = w;
  frameHeight = h;
  frameX = x + (w - f->getWidth(0)) / 2;
  frameY = y + (h - f->getHeight(0)) / 2;
  framed = 1;
  takeTextArea(frameX, frameY);
}

void Addon::setCentredFrame(int32_t frameIndex) {
  if (!frame) {
    // Acquired only while no frame is held, so repeated calls change the frame without acquiring
    // again.
    ResManager::acquire(gameids::kFrameSprites, gameids::kFrameAnims);
    frameGobIndex = ResManager::getGobIndex();
    frameAnimSetIndex = ResManager::getAnimSetIndex();
  }
  VMPtr<Frame> f = cachedFrame(frameAnimSetIndex, frameIndex);
  frame = f;
  f->getBoxes(0, VMPtr<Ints>(frameBox), 1);
  frameWidth = f->getWidth(0);
  frameHeight = f->getHeight(0);
  frameX = kCentreX;
  frameY = kCentreY;
  framed = 1;
  takeTextArea(kCentreX, kCentreY);
  // The text area is taken before `frameBox` is reused for the item boxes, which overwrite it.
  // Afterwards `frameBox` holds the box of kind 0 or 1, not the text box.
  if (itemCapacity == 1 || itemCapacity == 2) {
    f->getBoxes(0, VMPtr<Ints>(frameBox), 0);
    placeItem(0);
  }
  if (itemCapacity == 2) {
    f->getBoxes(0, VMPtr<Ints>(frameBox), 1);
    placeItem(1);
  }
}

// Position and cell of item `index` from the box in `frameBox`.
void Addon::placeItem(int32_t index) {
  VMPtr<Ints> r = frameBox;
  VMPtr<Ints> position = VMPtr<Rects>(itemPositions)->get(index);
  position->at(0) = r->at(0) + frameX;
  position->at(1) = r->at(1) + frameY;
  VMPtr<Ints>(itemWidths)->at(index) = r->at(2);
  VMPtr<Ints>(itemHeights)->at(index) = r->at(3);
}

// --- Items ---------------------------------------------------------------

void Addon::setItemCapacity(int32_t n) {
  // All arrays are made before any field changes, then replace the old ones together. Every
  // earlier item is dropped and the count starts again at 0.
  VMPtr<Rects> positions = Rects::createMulti(2, n, 2);
  VMPtr<VMArray<String>> texts = VMArray<String>::create(n);
  VMPtr<Ints> widths = Ints::create(n);
  VMPtr<Ints> heights = Ints::create(n);
  VMPtr<Ints> fonts = Ints::create(n);
  itemCapacity = n;
  itemPositions = positions;
  itemTexts = texts;
  itemWidths = widths;
  itemHeights = heights;
  itemFonts = fonts;
  itemCount = 0;
}

// Appends at `itemCount`. A full box ignores the call. Width and height are not touched, so a slot
// reused after `setItemCount` keeps its old size.
void Addon::addItem(VMPtr<String> s, int32_t x, int32_t y) {
  if (itemCount >= itemCapacity) return;
  VMPtr<VMArray<String>>(itemTexts)->set(itemCount, s);
  VMPtr<Ints> position = VMPtr<Rects>(itemPositions)->get(itemCount);
  position->at(0) = x;
  position->at(1) = y;
  ++itemCount;
}

void Addon::addItem(int32_t textId, int32_t x, int32_t y) { addItem(textOf(textId), x, y); }

// The width goes into the slot the base overload is about to fill. The capacity check is repeated
// so a full box writes nothing.
void Addon::addItem(VMPtr<String> s, int32_t x, int32_t y, int32_t width) {
  if (itemCount >= itemCapacity) return;
  VMPtr<Ints>(itemWidths)->at(itemCount) = width;
  addItem(s, x, y);
}

void Addon::addItem(int32_t textId, int32_t x, int32_t y, int32_t width) { addItem(textOf(textId), x, y, width); }

// Same chain one level up: height, then width, then text and position, then the count.
void Addon::addItem(VMPtr<String> s, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (itemCount >= itemCapacity) return;
  VMPtr<Ints>(itemHeights)->at(itemCount) = height;
  addItem(s, x, y, width);
}

void Addon::addItem(int32_t textId, int32_t x, int32_t y, int32_t width, int32_t height) {
  addItem(textOf(textId), x, y, width, height);
}

// Bounded by capacity, not by `itemCount`, so slots not yet added can be written.
void Addon::setItemText(int32_t index, VMPtr<String> s) {
  if (hasItem(index)) VMPtr<VMArray<String>>(itemTexts)->set(index, s);
}

// Position is set and width reset to 0; height and `itemCount` stay as they were.
void Addon::setItem(int32_t index, VMPtr<String> s, int32_t x, int32_t y) {
  setItemText(index, s);
  if (!hasItem(index)) return;
  VMPtr<Ints> position = VMPtr<Rects>(itemPositions)->get(index);
  position->at(0) = x;
  position->at(1) = y;
  VMPtr<Ints>(itemWidths)->at(index) = 0;
}

void Addon::setItem(int32_t index, VMPtr<String> s, int32_t x, int32_t y, int32_t width) {
  setItem(index, s, x, y);
  if (hasItem(index)) VMPtr<Ints>(itemWidths)->at(index) = width;
}

void Addon::setItem(int32_t index, VMPtr<String> s, int32_t x, int32_t y, int32_t width, int32_t height) {
  setItem(index, s, x, y, width);
  if (hasItem(index)) VMPtr<Ints>(itemHeights)->at(index) = height;
}

void Addon::setItemFont(int32_t index, int32_t font) {
  if (hasItem(index)) VMPtr<Ints>(itemFonts)->at(index) = font;
}

// Values outside 0..itemCapacity are ignored. Raising the count exposes slots that were never
// added.
void Addon::setItemCount(int32_t n) {
  if (n >= 0 && n <= itemCapacity) itemCount = n;
}

// --- Geometry ------------------------------------------------------------

void Addon::setBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
  boxX = x;
  boxY = y;
  boxWidth = w;
  boxHeight = h;
}

void Addon::setCellSize(int32_t w, int32_t h) {
  cellWidth = w;
  cellHeight = h;
}

VMPtr<Addon::Ints> Addon::getTextRect() {
  VMPtr<Ints> r = Ints::create(5);
  r->at(0) = textX;
  r->at(1) = textY;
  r->at(2) = textWidth;
  r->at(3) = textHeight;
  return r;
}

// Example: boxY 40, rowGap 4, cellHeight 30 puts row 0 at y 44 and row 1 at y 78, each plus the
// decoration box's own y. Without a decoration every row is all zeros.
VMPtr<Addon::Rects> Addon::getItemRects() {
  const int32_t rows = idCount < visibleRows ? idCount : visibleRows;
  VMPtr<Rects> out = Rects::createMulti(1, rows);
  VMPtr<Frame> decor = decorFrame;
  for (int32_t i = 0; i < rows; ++i) {
    VMPtr<Ints> r = boxOf(decor, 5);
    if (decor) {
      r->at(0) += boxX + cellOffsetX;
      r->at(1) += boxY + rowGap + i * (rowGap + cellHeight);
    }
    out->set(i, r);
  }
  return out;
}

// Every VMField is marked here so the collector keeps it; a new reference field must be added to
// this list.
void Addon::_VM_markReferences(int colour) {
  _VM_mark(pointer, colour);
  _VM_mark(decorFrame, colour);
  _VM_mark(ids, colour);
  _VM_mark(frame, colour);
  _VM_mark(text, colour);
  _VM_mark(itemFonts, colour);
  _VM_mark(itemHeights, colour);
  _VM_mark(itemPositions, colour);
  _VM_mark(itemTexts, colour);
  _VM_mark(itemWidths, colour);
  _VM_mark(frameBox, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace ui
