/*
 * Runs one non-main object of a level each frame. `tick` first picks the camera of the map half
 * the sprite from player() is in and tests whether layer 0 overlaps it. While visible and not
 * paused, it then drives layer 0 through the kind's rule, the fall-and-walk step and the contacts,
 * and makes every higher layer follow layer 0. Throwers keep a fixed array of child barriers,
 * filled at the first empty slot, ticked and painted through the thrower and cleared by `reset`.
 * Flyers pass through waiting, one aiming frame and flight, tracked by `armed` and `diveStep`.
 * Walking and landing share `airborne` and the platform bounds that `land` records.
 */
#include "scene_maingame_InGameBarrier.h"

#include <cstdlib>

#include "VMJava.h"
#include "java_lang_Exception.h"
#include "main_Main.h"
#include "tq_util_Swallow.h"
#include "ui_ResManager.h"

VM_REGISTER_CLASS(scene::maingame::InGameBarrier, "scene.maingame.InGameBarrier", "scene.maingame.InGameObject",
                  VM_INSTANTIABLE);

namespace scene::maingame {

using tq::AnimPlayer;
using tq::Paintable;
using tq::graphics::CollisionBox;
using Ints = VMArray<int32_t>;

namespace {

// Box types of a barrier's first box.
enum BoxType : int32_t {
  kBoxHits = 0,
  kBoxKills = 1,
  kBoxAction = 2,
  kBoxSolid = 3,
  kBoxItem = 4,
  kBoxLife = 5,
  kBoxTaken = 6,
  kBoxPushes = 7,
};
// Kinds with a rule of their own.
enum Kind : int32_t {
  kWalksAfterLeftEdge = 1,
  kThrower = 2,
  kWalksBeforeRightEdge = 3,
  kFlyer = 4,
  kQuickThrower = 5,
};
// Animation and kind of a plain thrower's child.
constexpr int32_t kChildAnimation = 2;
constexpr int32_t kChildKind = 6;
// Added to x on every flight frame, whichever way the flyer moves.
constexpr int32_t kFlyPace = 5;
constexpr int32_t kFlyTurnStep = 5;

}  // namespace

VMPtr<InGameBarrier> InGameBarrier::_VM_init() {
  Base::_VM_init();
  viewWidth = kViewWidth;
  viewHeight = kViewHeight;
  return VMPtr<InGameBarrier>(this);
}

// For example, 20 rows with scaleB 16 give 320 pixels.
int32_t InGameBarrier::mapHeight() {
  VMPtr<ui::LevelLoader> level = loader;
  return level->height * level->scaleB;
}

// --- The frame ------------------------------------------------------------

void InGameBarrier::tick() {
  VMPtr<Players> playing = players;
  // With no players or no slot 0, the view and `inView` keep their last values.
  if (playing && playing->get(0)) {
    chooseView();
    updateInView();
  }
  if (visible && !paused) {
    const int32_t elapsed = frameTime();
    for (int32_t i = 0; i < layerCount; ++i) {
      VMPtr<Paintable> shown = VMPtr<Paintables>(drawables)->get(i);
      if (!shown) continue;
      // The players array is indexed like the layers, so layer i's player gets the frame time.
      if (shown->getKind() == 2) VMPtr<Players>(players)->get(i)->update(elapsed);
      // All the rules below run once, for layer 0 only.
      if (i >= 1) {
        followLayerZero(i);
        continue;
      }
      placeSprite();
      kindRule();
      // A flyer moves by `fly`, and an armed barrier of another kind stays where it is.
      if (kind != kFlyer && !armed) fallAndWalk();
      contactMainObjects();
    }
  }
  // A child may be added while the list is walked (a throw by a child):
  // the list is read again at every slot.
  for (int32_t i = 0; children && i < VMPtr<Barriers>(children)->length; ++i) {
    VMPtr<InGameBarrier> child = VMPtr<Barriers>(children)->get(i);
    if (child) child->tick();
  }
}

// The upper half of the map is view 0, the lower half view 1.
void InGameBarrier::chooseView() {
  VMPtr<ui::LevelLoader> level = loader;
  // With a 320-pixel map, y 150 picks view 0 and y 160 picks view 1.
  const int32_t view = player()->getY() < mapHeight() / 2 ? 0 : 1;
  viewX = VMPtr<Ints>(level->pairA)->at(view);
  viewY = VMPtr<Ints>(level->pairB)->at(view);
}

void InGameBarrier::updateInView() {
  VMPtr<AnimPlayer> p = player();
  const int32_t x = p->getX();
  const int32_t y = p->getY();
  const int32_t w = p->getWidth(0);
  const int32_t h = p->getHeight(0);
  // y is the sprite's bottom and y - h its top; with viewX 0 and width 240, x -10 and w 20 still
  // count as in view.
  inView = x + w > viewX && x < viewX + viewWidth && y > viewY && y - h < viewY + viewHeight;
}

void InGameBarrier::paint(VMPtr<Graphics> g) {
  Screen::paint(g);
  for (int32_t i = 0; children && i < VMPtr<Barriers>(children)->length; ++i) {
    VMPtr<InGameBarrier> child = VMPtr<Barriers>(children)->get(i);
    if (child) child->paint(g);
  }
}

// --- Kinds ------------------------------------------------------------------

void InGameBarrier::kindRule() {
  const int32_t x = player()->getX();
  const bool standing = animation() == kStanding;
  switch (kind) {
    case kWalksAfterLeftEdge:
      // Testing only from the standing look makes the switch to walking happen once.
      if (standing && x < viewX) setAnimation(kWalkRight);
      break;
    case kWalksBeforeRightEdge:
      if (standing && x < viewX + viewWidth) setAnimation(kWalkLeft);
      break;
    case kThrower:
      // Once started the thrower no longer stands, so every later frame goes to the timed throw.
      if (!standing) {
        throwEvery(kThrowEveryMs, false);
      } else if (x < viewX) {
        // A fresh list with the time at 0: with 50 ms frames the first throw comes on the 41st
        // frame, at 2050 ms.
        children = Barriers::create(kChildren);
        spawnTime = 0;
        setAnimation(kThrowing);
      }
      break;
    case kQuickThrower:
      if (started) {
        throwEvery(kQuickThrowEveryMs, true);
      } else if (x < viewX + viewWidth) {
        children = Barriers::create(kChildren);
        started = 1;
        // Starting at the period, the first throw happens as soon as the next frame adds any time.
        spawnTime = kQuickThrowEveryMs;
      }
      break;
    case kFlyer:
      flyerRule();
      break;
    default:
      break;
  }
}

// A throw into the first empty slot once the period has passed; with no
// slot (or no list: a thrower struck before it began) the time keeps
// growing.
void InGameBarrier::throwEvery(int32_t periodMs, bool twoKinds) {
  spawnTime += frameTime();
  if (spawnTime <= periodMs || !children) return;
  VMPtr<Barriers> list = children;
  int32_t slot = 0;
  while (slot < list->length && list->get(slot)) ++slot;
  if (slot == list->length) return;
  ui::ResManager::_VM_clinitCheck();
  VMPtr<VMArray<int32_t, 2>> ids = ui::ResManager::ids;
  // Row 0 of the resource ids holds sprite ids and row 1 animation-set ids, both taken at this
  // barrier's own slot 0.
  const int32_t gobId = ids->get(0)->at(VMPtr<Ints>(gobSlots)->at(0));
  const int32_t animSetId = ids->get(1)->at(VMPtr<Ints>(animSetSlots)->at(0));
  if (twoKinds) {
    // r 0 throws with animation 3 and kind 1, and r 1 with animation 4 and kind 3.
    const int32_t r = _VM_rem(main::Main::random(), 2);
    throwChild(gobId + 1, animSetId + 1, 3 + r, 2 * r + 1);
  } else {
    throwChild(gobId, animSetId, kChildAnimation, kChildKind);
  }
  spawnTime = 0;
}

// The child's slot is looked up again after the allocations. A child
// whose sets cannot be loaded (a level's thrower without the sets at id +
// 1) is not made, and the thrower drops its list: it throws nothing more
// until its reset, as a thrower that never began.
void InGameBarrier::throwChild(int32_t gobId, int32_t animSetId, int32_t animation, int32_t childKind) {
  VMPtr<AnimPlayer> p = player();
  VMPtr<InGameBarrier> child = InGameBarrier::_VM_new();
  child->_VM_init();
  // The child gets two layers, and its player layer starts at the thrower's current position.
  child->initLayers(2);
  // `swallow` returns false when the call throws a java Exception, with no report.
  if (!tq::util::swallow<java::lang::Exception>(
          "a thrower without its child's sets throws nothing more", tq::util::Report::kSilent,
          [&] { child->addPlayerLayer(gobId, animSetId, animation, p->getX(), p->getY()); })) {
    children = nullptr;
    return;
  }
  child->setKind(childKind);
  VMPtr<Barriers> list = children;
  for (int32_t i = 0; i < list->length; ++i) {
    if (list->get(i)) continue;
    list->set(i, child);
    return;
  }
}

// Waiting for the view, then the aim on the first frame of flight, then
// the flight.
void InGameBarrier::flyerRule() {
  VMPtr<AnimPlayer> p = player();
  if (armed) {
    // `kNoAim` is set when the flyer is armed, so the first armed frame aims; `aim` stores a
    // non-negative step, so it runs once per flight.
    if (diveStep == kNoAim) {
      aim();
    } else {
      fly();
    }
    return;
  }
  VMPtr<ui::LevelLoader> level = loader;
  // The flyer waits while standing until its x is left of the view's right edge less 2 * scaleA.
  if (animation() != kStanding || p->getX() >= viewX + viewWidth - 2 * level->scaleA) return;
  armed = 1;
  movingRight = 0;
  bounces = 0;
  diveStep = kNoAim;
  diveSpeed = kNoAim;
  // In the upper half, `aimAtA` starts true and `aim` flips it, so the first target is B.
  const bool upper = p->getY() < mapHeight() / 2;
  aimAtA = upper;
  descending = upper;
  setAnimation(upper ? kFlyDown : kFlyUp);
}

// The horizontal step that takes the flyer in a straight line to the
// other main object at its vertical speed; 0 (the view's pace) when the
// vertical distance is 0.
void InGameBarrier::aim() {
  VMPtr<AnimPlayer> p = player();
  aimAtA = !aimAtA;
  _VM_clinitCheck();
  VMPtr<InGameObject> target = aimAtA ? VMPtr<InGameObject>(mainObjectA) : VMPtr<InGameObject>(mainObjectB);
  const int32_t x = p->getX();
  const int32_t y = p->getY();
  const int32_t dx = target->getLayerX(0) - x;
  const int32_t ty = target->getLayerY(0);
  int32_t d;
  if (descending) {
    // When descending with the target above, for example y 100, ty 50 and map height 320, d is 50
    // + 320 - 200 = 170.
    d = ty > y ? ty - y : ty + mapHeight() - 2 * y;
  } else {
    d = ty < y ? ty - y : ty;
  }
  diveSpeed = std::abs(p->getDeltaY());
  // For example dx -120, speed 4 and d 160 give a step of 120 * 4 / 160 = 3.
  diveStep = d == 0 ? 0 : std::abs(dx) * diveSpeed / std::abs(d);
}

void InGameBarrier::fly() {
  VMPtr<AnimPlayer> p = player();
  // With pace 5 and step 3, x grows by 8 when moving right and by 2 when moving left.
  const int32_t x = p->getX() + kFlyPace + (movingRight ? diveStep : -diveStep);
  p->setX(x);
  const int32_t y = p->getY();
  // The flyer turns down when its top passes above y 1 and turns up when its bottom passes the
  // map's height; a step below 5 grows by 5, so 3 becomes 8.
  if (y - p->getHeight(0) < 1 && !descending) {
    setAnimation(kFlyDown);
    if (diveStep < kFlyTurnStep) diveStep += kFlyTurnStep;
    descending = 1;
  } else if (y > mapHeight() && descending) {
    setAnimation(kFlyUp);
    if (diveStep < kFlyTurnStep) diveStep += kFlyTurnStep;
    descending = 0;
  }
  // Only the left-edge turn checks `kMostBounces`; the right-edge turn uses `kViewWidth` and
  // counts a bounce each time.
  if (!movingRight && bounces < kMostBounces && p->getX() <= viewX) {
    movingRight = 1;
    ++bounces;
  }
  if (movingRight && p->getX() + p->getWidth(0) >= viewX + kViewWidth) {
    movingRight = 0;
    ++bounces;
  }
}

// --- Standing and walking -----------------------------------------------------

void InGameBarrier::fallAndWalk() {
  VMPtr<AnimPlayer> p = player();
  const int32_t a = animation();
  const bool stopped = p->getLoopCount() == 0;
  switch (a) {
    case kStanding:
    case kFallLeft:
    case kFallRight:
      land();
      break;
    // Animations 1 and 2 move on to 3 and 4, the falls, once the loop count reads 0, and
    // `airborne` makes `land` search for a platform.
    case 1:
    case 2:
      if (stopped) {
        airborne = 1;
        setAnimation(a + 2);
      }
      break;
    case kHarmed:
      if (stopped) setAnimation(kStruck);
      break;
    case kWalkLeft:
    case kWalkRight: {
      const int32_t x = p->getX();
      // Leaving the recorded platform turns walk 7 into fall 3 and walk 8 into fall 4; after
      // `reset` sets platformRight to -1, any x of 0 or more fails this test.
      if (!(platformLeft <= x + p->getWidth(0) && x <= platformRight)) {
        airborne = 1;
        setAnimation(a - 4);
      }
      break;
    }
    default:
      break;
  }
}

void InGameBarrier::land() {
  if (!airborne) return;
  VMPtr<AnimPlayer> p = player();
  VMPtr<ui::LevelLoader> level = loader;
  VMPtr<CollisionBox> rect = box;
  const int32_t h = p->getHeight(0);
  const bool standing = animation() == kStanding;
  int32_t found = -1;
  // Every platform is tested, so the last one that matches wins.
  for (int32_t i = 0; i < level->scaledCount; ++i) {
    scaledRect(i, rect);
    const int32_t top = rect->y;
    if (standing) {
      rect->y = top - h;
      if (collides(rect)) found = i;
    } else if (collides(rect) && p->getY() - h / 4 <= top) {
      found = i;
    }
  }
  if (found < 0) return;
  scaledRect(found, rect);
  airborne = 0;
  platformLeft = rect->x;
  platformRight = rect->x + rect->width;
  const int32_t a = animation();
  setAnimation(a == kFallLeft ? kWalkLeft : a == kFallRight ? kWalkRight : kStanding);
  p->setY(rect->y);
}

// --- Contacts ---------------------------------------------------------------

void InGameBarrier::contactMainObjects() {
  VMPtr<AnimPlayer> p = player();
  // Out of view, or with no box in the current frame, nothing is touched.
  if (!inView || p->getBoxCount() < 1) return;
  VMPtr<CollisionBox> first = box;
  p->getFirstBox(first, p->getX(), p->getY(), 0);
  const int32_t type = first->type;
  _VM_clinitCheck();
  VMPtr<InGameObject> a = mainObjectA;
  // Returning here keeps B untouched in any frame where A is affected.
  if (a && !a->isDead() && a->collides(first)) {
    affect(a, type);
    return;
  }
  VMPtr<InGameObject> b = mainObjectB;
  if (b && !b->isDead() && b->collides(first)) affect(b, type);
}

// The pair of the contact is still in the hit statics for the push-outs.
void InGameBarrier::affect(const VMPtr<InGameObject>& target, int32_t type) {
  // Read before the effect, so a target hurt by this contact is not tested again in the same call.
  const bool wasHurt = target->isHurt();
  switch (type) {
    case kBoxHits:
    case kBoxKills:
      if (wasHurt) break;
      if (type == kBoxHits) {
        target->hit();
      } else {
        target->die();
      }
      showHitAnimation();
      break;
    case kBoxAction:
      if (wasHurt) break;
      target->startAction();
      setAnimation(kStruck);
      break;
    case kBoxSolid:
      target->pushOutSolid();
      break;
    case kBoxItem:
      _VM_clinitCheck();
      ++gathered;
      setAnimation(kFallLeft);
      break;
    case kBoxLife:
      target->lives += 1;
      setAnimation(kFallLeft);
      break;
    case kBoxTaken:
      setAnimation(kFallLeft);
      break;
    case kBoxPushes:
      target->pushOut();
      break;
    default:
      break;
  }
}

// --- Life cycle ---------------------------------------------------------------

void InGameBarrier::reset() {
  // A non-flyer keeps its stopped fall-and-walk step across a reset, while a flyer keeps whatever
  // the base reset leaves.
  const uint8_t wasArmed = armed;
  InGameObject::reset();
  platformRight = -1;
  VMPtr<Barriers> list = children;
  if (list) {
    for (int32_t i = 0; i < list->length; ++i) {
      VMPtr<InGameBarrier> child = list->get(i);
      if (!child) continue;
      // Children are cleared and their slots emptied before the list is dropped, and `started`
      // returns to 0 so a quick thrower starts again.
      child->clear();
      list->set(i, nullptr);
    }
    children = nullptr;
    started = 0;
  }
  if (kind != kFlyer) armed = wasArmed;
}

void InGameBarrier::_VM_markReferences(int colour) {
  // The children list is a reference field, so it is marked for the collector along with the
  // base's references.
  _VM_mark(children, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace scene::maingame
