// The read side of the screen object: what a layer shows and where, its
// boxes in screen coordinates, and the hit tests.

#include "ui_ResManager.h"
#include "ui_Screen.h"

namespace ui {

using tq::AnimPlayer;
using tq::Paintable;

namespace {

// Answers a screen's read queries from its parallel layer tables: drawables, sprite-set and
// animation-set slots, values, offsets and players. Every accessor first asks getLayerKind and
// then reads the table that fits the kind it gets. Rectangle and box queries build new five-int
// records and move them into screen coordinates by the layer's offsets and, for player layers, by
// the player's position; animationRect serves the frame and player cases of two of them. The hit
// tests refill one reused box holder through placeCollisionBox before each containment check.
constexpr int32_t kRecord = 5;

// Moves every five-int record of `boxes` by (dx, dy).
void moveRecords(const VMPtr<VMArray<int32_t>>& boxes, int32_t count, int32_t dx, int32_t dy) {
  // `count` must not exceed the records in `boxes`; record j starts at index 5 * j, so j = 2 moves
  // indexes 10 and 11, the x and y of that box.
  for (int32_t j = 0; j < count; ++j) {
    boxes->at(kRecord * j) += dx;
    boxes->at(kRecord * j + 1) += dy;
  }
}

}  // namespace

VMPtr<Paintable> Screen::layerDrawable(int32_t layer) {
  // A layer at or above the capacity gives null, which every caller here treats as an empty layer.
  if (layer >= layerCapacity) return nullptr;
  return VMPtr<Paintables>(drawables)->get(layer);
}

VMPtr<tq::Gob> Screen::firstImage(int32_t layer) {
  // Only reached after getLayerKind has found an image layer, so the layer's sprite-set slot is in
  // use.
  VMPtr<VMArray<tq::Gob>> set = ResManager::gobSets->get(VMPtr<Ints>(gobSlots)->at(layer));
  return set->get(0);
}

VMPtr<tq::AnimSet> Screen::layerAnimSet(int32_t layer) {
  return ResManager::animSets->get(VMPtr<Ints>(animSetSlots)->at(layer));
}

// --- Per-layer accessors ------------------------------------------------

// The drawable kinds (0 image, 1 frame, 2 player) in reverse.
int32_t Screen::getLayerKind(int32_t layer) {
  VMPtr<Paintable> shown = layerDrawable(layer);
  if (!shown) return kNoLayer;
  // The two numberings run opposite ways: drawable kind 0 (image) becomes kImageLayer 2, and
  // drawable kind 2 (player) becomes kPlayerLayer 0.
  switch (shown->getKind()) {
    case 0:
      return kImageLayer;
    case 1:
      return kFrameLayer;
    case 2:
      return kPlayerLayer;
    default:
      return kNoLayer;
  }
}

int32_t Screen::getLayerValue(int32_t layer) {
  const int32_t kind = getLayerKind(layer);
  // Image layers give -1 even though layerValues has an entry for them.
  return kind == kFrameLayer || kind == kPlayerLayer ? VMPtr<Ints>(layerValues)->at(layer) : -1;
}

int32_t Screen::getLayerX(int32_t layer) {
  const int32_t kind = getLayerKind(layer);
  if (kind == kNoLayer) return 0;
  // Player layers ignore `offsets` here and report the player's own position.
  if (kind == kPlayerLayer) return VMPtr<Players>(players)->get(layer)->getX();
  return VMPtr<Rows>(offsets)->get(layer)->at(0);
}

int32_t Screen::getLayerY(int32_t layer) {
  const int32_t kind = getLayerKind(layer);
  if (kind == kNoLayer) return 0;
  if (kind == kPlayerLayer) return VMPtr<Players>(players)->get(layer)->getY();
  return VMPtr<Rows>(offsets)->get(layer)->at(1);
}

int32_t Screen::getLayerStep(int32_t layer) {
  return getLayerKind(layer) == kPlayerLayer ? VMPtr<Players>(players)->get(layer)->getStep() : -1;
}

int32_t Screen::getLayerStepInfo(int32_t layer) {
  return getLayerKind(layer) == kPlayerLayer ? VMPtr<Players>(players)->get(layer)->getStepInfo() : 0;
}

int32_t Screen::getLayerWidth(int32_t layer) {
  VMPtr<Paintable> shown = layerDrawable(layer);
  return shown ? shown->getWidth(0) : 0;
}

int32_t Screen::getLayerHeight(int32_t layer) {
  VMPtr<Paintable> shown = layerDrawable(layer);
  return shown ? shown->getHeight(0) : 0;
}

// An image layer has its first image's one box when that box has an area.
int32_t Screen::getLayerBoxCount(int32_t layer) {
  switch (getLayerKind(layer)) {
    case kImageLayer:
      // However many boxes the image has, an image layer counts at most one.
      return firstImage(layer)->getBoxCount() != 0 ? 1 : 0;
    case kFrameLayer:
      return layerAnimSet(layer)->getBoxCount(VMPtr<Ints>(layerValues)->at(layer));
    case kPlayerLayer:
      return VMPtr<Players>(players)->get(layer)->getBoxCount();
    default:
      return 0;
  }
}

// --- Geometry -------------------------------------------------------------

// Frames are read untransformed, players under their own transform; the
// fifth int stays 0, as for an image layer.
VMPtr<Screen::Ints> Screen::animationRect(int32_t layer, int32_t kind, int32_t boxType, bool placed) {
  VMPtr<Ints> r = Ints::create(kRecord);
  if (kind == kFrameLayer) {
    layerAnimSet(layer)->getBoxes(VMPtr<Ints>(layerValues)->at(layer), 0, r, boxType);
  } else {
    VMPtr<AnimPlayer> player = VMPtr<Players>(players)->get(layer);
    player->getBoxes(r, boxType);
    // getLayerBoxRect passes `placed` false, so its result lacks the player's position.
    if (placed) {
      r->at(0) += player->getX();
      r->at(1) += player->getY();
    }
  }
  // The fifth int is forced to 0 whatever getBoxes wrote there.
  r->at(4) = 0;
  VMPtr<Ints> offset = VMPtr<Rows>(offsets)->get(layer);
  // Added for both kinds. For example, a frame box at (3, 4) on a layer offset by (10, 20) comes
  // out at (13, 24).
  r->at(0) += offset->at(0);
  r->at(1) += offset->at(1);
  return r;
}

VMPtr<Screen::Ints> Screen::getLayerRect(int32_t layer, int32_t boxType) {
  const int32_t kind = getLayerKind(layer);
  if (kind == kFrameLayer || kind == kPlayerLayer) return animationRect(layer, kind, boxType, true);
  VMPtr<Ints> r = Ints::create(kRecord);
  // An empty layer gives an all-zero record.
  if (kind == kNoLayer) return r;
  VMPtr<tq::Gob> image = firstImage(layer);
  VMPtr<Ints> offset = VMPtr<Rows>(offsets)->get(layer);
  // Adds image 0's own offset to its box position; getLayerBoxes leaves that offset out.
  r->at(0) = image->getOffsetX(0) + image->boxX + offset->at(0);
  r->at(1) = image->getOffsetY(0) + image->boxY + offset->at(1);
  r->at(2) = image->boxWidth;
  r->at(3) = image->boxHeight;
  return r;
}

// The index must be a layer of the tables: the read throws otherwise.
VMPtr<Screen::Ints> Screen::getLayerBoxRect(int32_t layer) {
  // Reads the table directly, so an empty slot gives zeros before the kind is asked.
  if (!VMPtr<Paintables>(drawables)->get(layer)) return Ints::create(kRecord);
  const int32_t kind = getLayerKind(layer);
  if (kind == kFrameLayer || kind == kPlayerLayer) return animationRect(layer, kind, kLayerBoxType, false);
  return Ints::create(kRecord);
}

VMPtr<Screen::Ints> Screen::getLayerBoxes(int32_t layer) {
  const int32_t kind = getLayerKind(layer);
  // An empty layer still gets one zeroed record; a frame with no boxes gets an array of length 0.
  if (kind == kNoLayer) return Ints::create(kRecord);
  VMPtr<Ints> offset = VMPtr<Rows>(offsets)->get(layer);
  if (kind == kImageLayer) {
    VMPtr<tq::Gob> image = firstImage(layer);
    VMPtr<Ints> r = Ints::create(kRecord);
    r->at(0) = image->boxX + offset->at(0);
    r->at(1) = image->boxY + offset->at(1);
    r->at(2) = image->boxWidth;
    r->at(3) = image->boxHeight;
    return r;
  }
  if (kind == kFrameLayer) {
    VMPtr<tq::AnimSet> set = layerAnimSet(layer);
    const int32_t frame = VMPtr<Ints>(layerValues)->at(layer);
    const int32_t n = set->getBoxCount(frame);
    // With n boxes the array holds 5 * n ints.
    VMPtr<Ints> r = Ints::create(kRecord * n);
    set->getBoxes(frame, 0, r);
    moveRecords(r, n, offset->at(0), offset->at(1));
    return r;
  }
  VMPtr<AnimPlayer> player = VMPtr<Players>(players)->get(layer);
  const int32_t n = player->getBoxCount();
  VMPtr<Ints> r = Ints::create(kRecord * n);
  player->getBoxes(r);
  // Example: a player at (50, 60) with offsets (0, 0) moves a box at (-8, -16) to (42, 44).
  moveRecords(r, n, player->getX() + offset->at(0), player->getY() + offset->at(1));
  return r;
}

VMPtr<Screen::CollisionBox> Screen::getCollisionBox(int32_t layer, int32_t boxIndex) {
  VMPtr<CollisionBox> box = CollisionBox::make(CollisionBox::kRectangle);
  // The box is wrapped in a one-element holder, the form placeCollisionBox and the sets'
  // getCollisionBox take.
  VMPtr<Boxes> holder = Boxes::create(1);
  holder->set(0, box);
  placeCollisionBox(layer, boxIndex, holder);
  return box;
}

void Screen::placeCollisionBox(int32_t layer, int32_t boxIndex, VMPtr<Boxes> holder) {
  VMPtr<CollisionBox> box = holder->get(0);
  // The holder may be the reused hitBoxes, so kind, type and rectangle are reset first; an empty
  // layer leaves a zero rectangle at (0, 0).
  box->kind = CollisionBox::kRectangle;
  box->type = 0;
  box->set(0, 0, 0, 0);
  const int32_t kind = getLayerKind(layer);
  if (kind == kNoLayer) return;
  if (kind == kImageLayer) {
    VMPtr<tq::Gob> image = firstImage(layer);
    box->set(image->getOffsetX(0) + image->boxX, image->getOffsetY(0) + image->boxY, image->boxWidth,
             image->boxHeight);
  } else if (kind == kFrameLayer) {
    layerAnimSet(layer)->getCollisionBox(VMPtr<Ints>(layerValues)->at(layer), 0, holder, boxIndex);
  } else {
    VMPtr<AnimPlayer> player = VMPtr<Players>(players)->get(layer);
    player->getCollisionBox(holder, boxIndex);
    // The player's box comes relative to the player, so its position is added before the offsets
    // that every kind gets below.
    box->x += player->getX();
    box->y += player->getY();
  }
  VMPtr<Ints> offset = VMPtr<Rows>(offsets)->get(layer);
  box->x += offset->at(0);
  box->y += offset->at(1);
}

// A rectangle with a width or height of 0 is the point at its corner.
uint8_t Screen::hitTest(int32_t layer, int32_t boxIndex, VMPtr<Ints> rect) {
  return hitTestRect(layer, boxIndex, rect->at(0), rect->at(1), rect->at(2), rect->at(3));
}

uint8_t Screen::hitTestBox(int32_t layer, int32_t boxIndex, VMPtr<CollisionBox> box) {
  return hitTestRect(layer, boxIndex, box->x, box->y, box->width, box->height);
}

uint8_t Screen::hitTestRect(int32_t layer, int32_t boxIndex, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Made on the first test and kept in hitBoxes; later tests only refill it.
  if (!hitBoxes) {
    VMPtr<Boxes> holder = Boxes::create(1);
    holder->set(0, CollisionBox::make(CollisionBox::kRectangle));
    hitBoxes = holder;
  }
  VMPtr<Boxes> holder = hitBoxes;
  placeCollisionBox(layer, boxIndex, holder);
  VMPtr<CollisionBox> box = holder->get(0);
  // Example: rect (12, 30, 0, 5) has a width of 0, so only the point (12, 30) is tested.
  return w != 0 && h != 0 ? box->contains(x, y, w, h) : box->contains(x, y);
}

}  // namespace ui
