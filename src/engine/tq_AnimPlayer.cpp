/*
 * Plays one animation of an animation set. setAnimation unpacks the animation's step count, loop
 * count and first step. update advances time through the steps' durations, picks the step to show,
 * and moves the player by the change in the steps' blended offsets, turned by its transform.
 * Drawing, bounds, box and collision queries read the frame of the shown step (displayStep) and
 * answer 0, or draw nothing, while the animation has no steps. Priority links update and paint:
 * update raises it as it passes steps, and each paint resets it to 0.
 */
#include "tq_AnimPlayer.h"

#include "VMJava.h"
#include "VMScopeExit.h"

VM_REGISTER_CLASS(tq::AnimPlayer, "tq.AnimPlayer", "tq.Paintable", VM_INSTANTIABLE);

namespace tq {

namespace {

// A step entry holds the frame in bits 22-31, dx in bits 12-21, dy in bits 2-11 and the blend
// flags in bits 0-1. The 10-bit offsets are signed, so a field of 0x3FF reads as -1.
int32_t stepDx(int32_t entry) { return _VM_signExtend(static_cast<uint32_t>(entry) >> 12 & 0x3FF, 10); }
int32_t stepDy(int32_t entry) { return _VM_signExtend(static_cast<uint32_t>(entry) >> 2 & 0x3FF, 10); }

}  // namespace

VMPtr<AnimPlayer> AnimPlayer::_VM_init() {
  Base::_VM_init();
  animation = -1;
  boxType = -1;
  return VMPtr<AnimPlayer>(this);
}

void AnimPlayer::_VM_markReferences(int colour) {
  _VM_mark(animationFrame, colour);
  _VM_mark(animSet, colour);
  Base::_VM_markReferences(colour);
}

int32_t AnimPlayer::stepEntry(int32_t s) { return VMPtr<Ints>(getAnimSet()->steps)->at(firstStep + s); }

int32_t AnimPlayer::stepByte(int32_t s) {
  // The low 6 bits index the duration table and the top 2 are the step's priority, 0 to 3. The
  // mask undoes the sign of the stored byte.
  return VMPtr<VMArray<int8_t>>(getAnimSet()->stepBytes)->at(firstStep + s) & 0xFF;
}

int32_t AnimPlayer::durationOf(int32_t s) {
  return VMPtr<AnimSet::Chars>(getAnimSet()->durations)->at(stepByte(s) & 0x3F);
}

void AnimPlayer::paint(VMPtr<Graphics> g, int32_t px, int32_t py, int32_t t) {
  const int8_t savedTransform = transform;
  const int16_t savedX = x, savedY = y;
  transform = static_cast<int8_t>(transform ^ t);
  x = static_cast<int16_t>(x + px);
  y = static_cast<int16_t>(y + py);
  // This runs even if paint(g) throws, so the shifted position and the XORed transform last only
  // for this one drawing.
  VMScopeExit restore([&] {
    transform = savedTransform;
    x = savedX;
    y = savedY;
  });
  paint(g);
}

void AnimPlayer::paint(VMPtr<Graphics> g) {
  VMPtr<AnimSet> set = animSet;
  if (set && stepCount != 0) set->paintFrame(g, getFrameIndex(), x, y, transform);
  // Resetting priority lets the next update show a step of any priority again.
  priority = 0;
}

int32_t AnimPlayer::getBoxes(int32_t t, VMPtr<Boxes> out, int32_t type) {
  return stepCount == 0 ? 0 : getAnimSet()->getBoxes(getFrameIndex(), t, out, type);
}

int32_t AnimPlayer::getBoxes(int32_t t, VMPtr<Ints> out, int32_t type) {
  return stepCount == 0 ? 0 : getAnimSet()->getBoxes(getFrameIndex(), t, out, type);
}

int32_t AnimPlayer::getBoxCount() { return stepCount == 0 ? 0 : getAnimSet()->getBoxCount(getFrameIndex()); }

VMPtr<Frame> AnimPlayer::getFrame() { return getAnimSet()->getFrame(getFrameIndex()); }

int32_t AnimPlayer::getFrameIndex() {
  return static_cast<int32_t>(static_cast<uint32_t>(stepEntry(displayStep)) >> 22);
}

void AnimPlayer::move(int32_t dx, int32_t dy) {
  x = static_cast<int16_t>(x + dx);
  y = static_cast<int16_t>(y + dy);
}

uint8_t AnimPlayer::collidesWith(VMPtr<Gob> gob, int32_t gx, int32_t gy, int32_t gt) {
  VMPtr<CollisionBox> box = CollisionBox::pointBox(0, 0, 0, 0);
  gob->writeBox(box, gx, gy, gt);
  return collidesWith(box);
}

uint8_t AnimPlayer::collidesWith(VMPtr<AnimPlayer> other) {
  return collides(x, y, transform, boxType, other, other->x, other->y, other->transform, other->boxType);
}

uint8_t AnimPlayer::collidesWith(int32_t px, int32_t py) { return collidesWith(CollisionBox::pointBox(px, py, 1, 1)); }

uint8_t AnimPlayer::collidesWith(VMPtr<CollisionBox> box) {
  const int32_t n = getBoxCount();
  // A player with no boxes, or an empty target box, never hits. Every miss clears the hit record.
  if (n > 0 && !box->isEmpty()) {
    _VM_clinitCheck();
    scratchBoxes = CollisionBox::ensureCapacity(scratchBoxes, n);
    VMPtr<Boxes> own = scratchBoxes;
    const int32_t found = getBoxes(transform, own, boxType);
    for (int32_t i = 0; i < found; ++i) {
      VMPtr<CollisionBox> candidate = own->get(i);
      // getBoxes rebuilds each box on every call, so moving it into world coordinates does not
      // build up across calls.
      candidate->move(x, y);
      if (candidate->intersects(box)) {
        CollisionBox::setHits(candidate, box);
        return 1;
      }
    }
  }
  CollisionBox::clearHits();
  return 0;
}

int32_t AnimPlayer::getTime() {
  int32_t total = time;
  for (int32_t s = 0; s < step; ++s) total += durationOf(s);
  return total;
}

void AnimPlayer::setStep(int32_t s) {
  const int32_t entry = stepEntry(s);
  time = 0;
  step = static_cast<int16_t>(s);
  offsetY = static_cast<int16_t>(stepDy(entry));
  offsetX = static_cast<int16_t>(stepDx(entry));
  displayStep = static_cast<int16_t>(s);
  // Until the next paint, update only shows steps whose priority is at least this step's.
  priority = static_cast<int8_t>(stepByte(s) >> 6);
}

void AnimPlayer::setAnimation(int32_t index) {
  animation = static_cast<int16_t>(index);
  const int32_t entry = VMPtr<Ints>(getAnimSet()->animations)->at(index);
  // Bits 10-15 hold a signed loop count. A positive count ends the animation after that many
  // passes, 0 means stopped, and a negative count loops forever, because update decrements only
  // positive counts.
  loopCounter = static_cast<int8_t>(_VM_signExtend(static_cast<uint32_t>(entry) >> 10 & 0x3F, 6));
  stepCount = static_cast<char16_t>(entry & 0x3FF);
  firstStep = static_cast<char16_t>(static_cast<uint32_t>(entry) >> 16);
  if (stepCount != 0) {
    setStep(0);
  } else {  // nothing to show: no step entry to read
    time = 0;
    step = displayStep = 0;
    priority = 0;
  }
  // The offsets start at 0 rather than at step 0's offset, so the first update moves the player by
  // step 0's own offset.
  offsetX = 0;
  offsetY = 0;
}

VMPtr<Frame> AnimPlayer::getAnimationFrame() {
  if (!animationFrame) animationFrame = getAnimSet()->getAnimationFrame(animation);
  return VMPtr<Frame>(animationFrame);
}

int32_t AnimPlayer::getParts(VMPtr<Ints> out) {
  return stepCount == 0 ? 0 : getAnimSet()->getParts(getFrameIndex(), transform, out);
}

void AnimPlayer::blendedOffset(int32_t t, int32_t& ox, int32_t& oy) {
  const int32_t entry = stepEntry(step);
  ox = stepDx(entry);
  oy = stepDy(entry);
  // There is no blending when the step has no blend flags, when the player is stopped, or on the
  // last step of the final pass.
  if ((entry & 3) == 0 || loopCounter == 0 || (step + 1 == stepCount && loopCounter == 1)) return;
  int32_t nextX, nextY;
  if (step + 1 < stepCount) {
    const int32_t next = stepEntry(step + 1);
    nextX = stepDx(next);
    nextY = stepDy(next);
  } else {  // the next loop begins displaced by this step's offset
    const int32_t next = stepEntry(0);
    nextX = stepDx(next) + ox;
    nextY = stepDy(next) + oy;
  }
  // f is the fraction of the step already gone, in 1/4096ths. For example, t 5 of duration 10
  // gives 2048, so an offset going from 0 toward a nextX of 8 becomes 4.
  const int32_t f = _VM_div(_VM_shl(t, 12), durationOf(step));
  ox += (nextX - ox) * f >> 12;
  oy += (nextY - oy) * f >> 12;
}

void AnimPlayer::moveBy(int32_t ddx, int32_t ddy) {
  // Bit 4 swaps the axes, bit 2 flips the x move and bit 1 flips the y move. With transform 6, a
  // move of (3, 1) becomes (1, -3).
  if ((transform & 4) == 0) {
    move((transform & 2) != 0 ? -ddx : ddx, (transform & 1) != 0 ? -ddy : ddy);
  } else {
    move((transform & 1) != 0 ? -ddy : ddy, (transform & 2) != 0 ? -ddx : ddx);
  }
}

uint8_t AnimPlayer::update(int32_t elapsed) {
  if (loopCounter == 0) {
    prevX = x;
    prevY = y;
    return 0;
  }
  if (stepCount == 0) return 0;
  int32_t t = time + elapsed;
  int32_t shown = step;
  // Catches up over as many steps as the time covers. Steps of lower priority than the current one
  // are passed without being shown. A priority-3 step ends the catch-up, and the leftover time is
  // kept for the next update.
  for (;;) {
    const int32_t d = durationOf(step);
    if (t < d) break;
    t -= d;
    ++step;
    if (step == stepCount) {
      if (loopCounter > 0 && --loopCounter == 0) {
        // The player stops and holds its last step: that step is shown
        // from now on, whatever priority step the catch-up passed, since
        // no later update changes the shown step again.
        step = static_cast<int16_t>(stepCount - 1);
        shown = step;
        t = d;
        break;
      }
      // After a wrap the offsets are measured from the new pass, which starts displaced by the
      // last step's offset. With offsetX 10 and a last dx of 10, offsetX becomes 0, so a step 0 dx
      // of 2 moves the player 2 further.
      step = 0;
      const int32_t last = stepEntry(stepCount - 1);
      offsetX = static_cast<int16_t>(offsetX - stepDx(last));
      offsetY = static_cast<int16_t>(offsetY - stepDy(last));
    }
    const int32_t m = stepByte(step) >> 6;
    if (m < priority) continue;
    priority = static_cast<int8_t>(m);
    shown = step;
    if (m == 3) break;
  }
  int32_t ox, oy;
  blendedOffset(t, ox, oy);
  // The move is the change in offset since the last update, turned by the transform in moveBy.
  const int16_t ddx = static_cast<int16_t>(ox - offsetX);
  const int16_t ddy = static_cast<int16_t>(oy - offsetY);
  prevX = x;
  prevY = y;
  displayStep = static_cast<int16_t>(shown);
  time = static_cast<char16_t>(t);
  offsetX = static_cast<int16_t>(ox);
  offsetY = static_cast<int16_t>(oy);
  moveBy(ddx, ddy);
  return loopCounter != 0;
}

VMPtr<Gob::Gobs> AnimPlayer::getGobs() {
  VMPtr<AnimSet> set = animSet;
  return set ? set->getGobs() : VMPtr<Gob::Gobs>();
}

int32_t AnimPlayer::getDuration() {
  VMPtr<AnimSet> set = animSet;
  return set ? set->getDuration(animation) : 0;
}

void AnimPlayer::paintBoxes(VMPtr<Graphics> g) {
  const int32_t n = getBoxCount();
  _VM_clinitCheck();
  scratchBoxes = CollisionBox::ensureCapacity(scratchBoxes, n);
  VMPtr<Boxes> own = scratchBoxes;
  const int32_t found = getBoxes(transform, own, boxType);
  for (int32_t i = 0; i < found; ++i) own->get(i)->paint(g, x, y, 0);
}

void AnimPlayer::getBounds(VMPtr<Ints> out) {
  if (stepCount == 0) return;
  getAnimSet()->getFrameBounds(getFrameIndex(), transform, out);
  out->at(0) += x;
  out->at(1) += y;
}

uint8_t AnimPlayer::getFirstBox(VMPtr<CollisionBox> out, int32_t px, int32_t py, int32_t t) {
  out->width = 0;
  if (stepCount == 0) return 0;
  _VM_clinitCheck();
  if (!scratchBoxes) scratchBoxes = CollisionBox::ensureCapacity(nullptr, 1);
  VMPtr<Boxes> own = scratchBoxes;
  // The box is taken with transform t, not the player's own transform, and is placed at (px, py).
  // Every path that returns 0 leaves out with width 0.
  if (getAnimSet()->getBoxes(getFrameIndex(), t, own, boxType) < 1) return 0;
  own->get(0)->copyGeometryTo(out);
  out->move(px, py);
  return 1;
}

int32_t AnimPlayer::getCollisionBox(VMPtr<Boxes> out, int32_t boxIndex) {
  VMPtr<AnimSet> set = animSet;
  if (!set || stepCount == 0) return 0;
  return set->getCollisionBox(getFrameIndex(), transform, out, boxIndex);
}

int32_t AnimPlayer::getStepInfo() { return stepCount == 0 ? 0 : stepByte(displayStep); }

}  // namespace tq
