// Sprite instances: records of eight shorts that play one animation of a
// loaded sprite row, stepped by elapsed time; and the frame tables read
// back as rectangles and pieces.
//
// The game never calls this topic: it is kept and tested (tests/canvasdraw)
// as the engine's own.

#include <algorithm>

#include "VMJava.h"
#include "tq_TqCanvas.h"

namespace tq {

namespace {

// Record i starts at short kSlots * i. kFrame is the current frame, kTime the time spent in it, kX
// and kY its offsets, and kShown the frame that is displayed.
enum Slot { kRow, kAnimation, kFrame, kLoops, kTime, kX, kY, kShown, kSlots };

// One animation of one sprite row, read through the row's tables. Plain
// pointers: nothing here allocates, and the tables are held by the canvas.
struct Animation {
  // Each word holds the frame number in its top 10 bits, the offsets, and the smooth flag in its
  // low two bits.
  VMArray<int32_t>* words;
  // In each byte, the low 6 bits pick a durations entry and the top two bits are the frame's mark.
  VMArray<int8_t>* bytes;
  VMArray<int16_t>* durations;
  int32_t first;
  int32_t count;
  int32_t loops;

  int32_t word(int32_t k) const { return words->at(first + k); }
  int32_t x(int32_t k) const { return TqCanvas::pieceOffset(word(k), 12); }
  int32_t y(int32_t k) const { return TqCanvas::pieceOffset(word(k), 2); }
  // The frame number is the top 10 bits, read unsigned; for example, word 0x00C00000 gives 3.
  int32_t frame(int32_t k) const { return static_cast<int32_t>(static_cast<uint32_t>(word(k)) >> 22); }
  // A smooth frame moves its position toward the next frame over its duration in updateInstance.
  bool smooth(int32_t k) const { return (word(k) & 3) != 0; }
  // The byte is read unsigned, so the mark is always 0..3.
  int32_t mark(int32_t k) const { return static_cast<uint8_t>(bytes->at(first + k)) >> 6; }
  // A duration of 0 counts as 1, so that stepping always moves on.
  int32_t duration(int32_t k) const {
    // The entry is read unsigned, which is why a short can hold durations up to 65,535.
    return std::max<int32_t>(1, static_cast<uint16_t>(durations->at(bytes->at(first + k) & 63)));
  }
};

// Throws NullPointerException for a missing table or a missing row. The raw pointer stays valid
// because the table holds the row.
template <class T>
VMArray<T>* rowOf(VMArray<T, 2>* table, int32_t row) {
  if (table == nullptr) _VM_throwNullPointerException();
  VMPtr<VMArray<T>> r = table->get(row);
  if (!r) _VM_throwNullPointerException();
  return r.get();
}

// In the header, the first word index is the top 16 bits and the frame count the low 10 bits.
// Loops are 6 signed bits above those: a negative count never reaches 0 in updateInstance, so it
// repeats forever.
Animation animationOf(TqCanvas* c, int32_t row, int32_t animation) {
  const int32_t header = rowOf(c->animHeaders.get(), row)->at(animation);
  return Animation{rowOf(c->animFrameWords.get(), row), rowOf(c->animFrameBytes.get(), row),
                   rowOf(c->frameDurations.get(), row), static_cast<int32_t>(static_cast<uint32_t>(header) >> 16),
                   header & 1023, _VM_signExtend(static_cast<uint32_t>(header) >> 10, 6)};
}

// Record i of the instance table, bounds-checked whole.
int16_t* recordOf(TqCanvas* c, int32_t i) {
  VMArray<int16_t>* table = c->spriteInstances.get();
  if (table == nullptr) _VM_throwNullPointerException();
  // Checking both ends before returning the raw pointer makes all eight shorts of the record valid
  // to touch.
  table->at(kSlots * i + kSlots - 1);
  table->at(kSlots * i);
  return table->elements() + kSlots * i;
}

Animation animationOfRecord(TqCanvas* c, const int16_t* r) { return animationOf(c, r[kRow], r[kAnimation]); }

// The rows and columns written into `out` go in groups of `width`.
bool roomFor(VMArray<int16_t>* out, int32_t at, int32_t width) { return at <= out->length - width; }

}  // namespace

// The table only grows, to exactly kSlots * count shorts, and old records are copied across. For
// example, count 3 needs 24 shorts. The product is taken in 64 bits, so a huge count throws
// instead of wrapping.
void TqCanvas::reserveInstances(int32_t count) {
  VMPtr<VMArray<int16_t>> old = spriteInstances;
  const int32_t n = old ? old->length : 0;
  const int64_t want = int64_t{kSlots} * count;
  if (want <= n) return;
  if (want > INT32_MAX) _VM_throwNegativeArraySize();
  VMPtr<VMArray<int16_t>> grown = VMArray<int16_t>::create(static_cast<int32_t>(want));
  for (int32_t i = 0; i < n; ++i) grown->at(i) = old->at(i);
  spriteInstances = grown;
}

// Frame, time, offsets and shown frame all start at 0. The loops come from the animation header.
void TqCanvas::initInstance(int32_t i, int32_t spriteId, int32_t animation) {
  reserveInstances(i + 1);
  const int32_t row = indexOfSprite(spriteId);
  const Animation a = animationOf(this, row, animation);
  int16_t* r = recordOf(this, i);
  std::fill(r, r + kSlots, 0);
  r[kRow] = static_cast<int16_t>(row);
  r[kAnimation] = static_cast<int16_t>(animation);
  r[kLoops] = static_cast<int16_t>(a.loops);
}

void TqCanvas::copyInstance(int32_t from, int32_t to) {
  // Growing must happen before either pointer is taken, because growing replaces the array. The
  // `from` record must already exist, or recordOf throws.
  reserveInstances(to + 1);
  const int16_t* source = recordOf(this, from);
  std::copy(source, source + kSlots, recordOf(this, to));
}

int32_t TqCanvas::getInstanceFrameIndex(int32_t i) { return recordOf(this, i)[kFrame]; }
int32_t TqCanvas::getShownFrameIndex(int32_t i) { return recordOf(this, i)[kShown]; }
int32_t TqCanvas::getInstanceAnimation(int32_t i) { return recordOf(this, i)[kAnimation]; }
int32_t TqCanvas::getAnimFrameCount(int32_t i) { return animationOfRecord(this, recordOf(this, i)).count; }

// The motion is the jump from the stored offsets to frame k's. The time restarts, and frame k is
// shown at once. Loops are left as they are.
void TqCanvas::setInstanceFrame(int32_t i, int32_t k) {
  int16_t* r = recordOf(this, i);
  const Animation a = animationOfRecord(this, r);
  const int32_t x = a.x(k);
  const int32_t y = a.y(k);
  motionX = x - r[kX];
  motionY = y - r[kY];
  r[kFrame] = static_cast<int16_t>(k);
  r[kTime] = 0;
  r[kX] = static_cast<int16_t>(x);
  r[kY] = static_cast<int16_t>(y);
  r[kShown] = static_cast<int16_t>(k);
}

// Counts from the start of the current loop: the durations of the earlier frames plus the time in
// this one. For example, durations 4, 0, 5 at frame 2 with time 3 give 4 + 1 + 3 = 8.
int32_t TqCanvas::getInstanceTime(int32_t i) {
  const int16_t* r = recordOf(this, i);
  const Animation a = animationOfRecord(this, r);
  int32_t t = static_cast<uint16_t>(r[kTime]);  // durations reach 65,535
  if (a.count > 0) {
    for (int32_t k = 0; k < r[kFrame]; ++k) t += a.duration(k);
  }
  return t;
}

uint8_t TqCanvas::updateInstance(int32_t i, int32_t elapsed) {
  int16_t* r = recordOf(this, i);
  int32_t loops = r[kLoops];
  // Loops at 0 mean the animation has finished. It reports no motion and stays put.
  if (loops == 0) {
    motionX = motionY = 0;
    return 0;
  }
  const Animation a = animationOfRecord(this, r);
  const int32_t n = a.count;
  int32_t k = r[kFrame];
  int32_t t = static_cast<uint16_t>(r[kTime]) + elapsed;
  int32_t oldX = r[kX];
  int32_t oldY = r[kY];
  // Marks act as priorities within one step. A frame passed over becomes the shown frame only if
  // its mark is at least the highest met so far. Mark 3 stops the stepping there, so that frame is
  // always shown.
  int32_t level = k == r[kShown] ? 0 : a.mark(k);
  int32_t shown = k;
  int32_t d;
  // For example, durations 2 and 3 with stored time 1 and elapsed 5: t is 6, then 4 at frame 1,
  // then 1 past the end. With one loop left, the instance rests on frame 1 with t = 3.
  for (;;) {
    d = a.duration(k);
    if (t < d) break;
    t -= d;
    if (++k == n) {
      if (loops > 0 && --loops == 0) {
        k = n - 1;
        // Time reads as the whole last frame.
        t = d;
        break;  // rests on the last frame
      }
      k = 0;
      // For example, with an old x of 8, a last-frame x of 10 and a new x of 2, oldX becomes -2
      // and the motion is 4.
      oldX -= a.x(n - 1);  // the movement carries over the wrap
      oldY -= a.y(n - 1);
    }
    const int32_t b = a.mark(k);
    if (b < level) continue;
    shown = k;
    level = b;
    if (b == 3) break;
  }
  int32_t px = a.x(k);
  int32_t py = a.y(k);
  // A finished instance, or the last frame of its final loop, has no next frame to move toward.
  // After a wrap, frame 0 is offset by the last frame, as in the carry-over above.
  if (a.smooth(k) && loops != 0) {
    int32_t j = k + 1;
    if (j != n || loops != 1) {
      int32_t baseX = 0;
      int32_t baseY = 0;
      if (j == n) {
        j = 0;
        baseX = a.x(k);
        baseY = a.y(k);
      }
      // f is t / d in 12-bit fixed point, and d is at least 1. For example, px 10 moving toward 20
      // with t 1 and d 4 gives f = 1024, so px becomes 12.
      const int32_t f = _VM_div(_VM_shl(t, 12), d);
      px += ((baseX + a.x(j) - px) * f) >> 12;
      py += ((baseY + a.y(j) - py) * f) >> 12;
    }
  }
  motionX = px - oldX;
  motionY = py - oldY;
  r[kFrame] = static_cast<int16_t>(k);
  r[kLoops] = static_cast<int16_t>(loops);
  r[kTime] = static_cast<int16_t>(t);
  r[kX] = static_cast<int16_t>(px);
  r[kY] = static_cast<int16_t>(py);
  r[kShown] = static_cast<int16_t>(shown);
  // Returns 1 while loops remain, and 0 once the animation has finished.
  return loops != 0;
}

int32_t TqCanvas::getShownFrame(int32_t i) {
  const int16_t* r = recordOf(this, i);
  const Animation a = animationOfRecord(this, r);
  const int32_t frame = a.frame(r[kShown]);
  // Later getFrameRects or piece reads use this row, so this call must come first.
  currentSpriteRow = r[kRow];
  return frame;
}

int32_t TqCanvas::selectSprite(int32_t spriteId, int32_t frame) {
  currentSpriteRow = indexOfSprite(spriteId);
  // Bits 8..15 of the frame header are the frame's rectangle count.
  return (rowOf(frameHeaders.get(), currentSpriteRow)->at(frame) >> 8) & 0xFF;
}

// Reads the row set by selectSprite, getShownFrame or the sprite variants. x is the word's top 11
// bits, signed. y is the next 11, sign-extended. w is the low 10 bits. h is the short's top 10
// bits and its low 6 bits are the type.
int32_t TqCanvas::getFrameRects(VMPtr<VMArray<int16_t>> out, int32_t frame, int32_t transform, uint8_t filter,
                                int32_t type) {
  const int32_t row = currentSpriteRow;
  const int32_t count = (rowOf(frameHeaders.get(), row)->at(frame) >> 8) & 0xFF;
  const int32_t first = static_cast<uint16_t>(rowOf(frameRectStarts.get(), row)->at(frame));
  VMArray<int32_t>* words = rowOf(rectWords.get(), row);
  VMArray<int16_t>* shorts = rowOf(rectShorts.get(), row);
  if (!out) _VM_throwNullPointerException();
  int32_t written = 0;
  // Stops at the first rectangle without five free shorts. The return value counts only the
  // rectangles written, so skipped types are not counted.
  for (int32_t i = 0; i < count && roomFor(out.get(), 5 * written, 5); ++i) {
    const int32_t word = words->at(first + i);
    const int32_t s = static_cast<uint16_t>(shorts->at(first + i));
    int32_t x = word >> 21;
    int32_t y = _VM_signExtend(static_cast<uint32_t>(word) >> 10, 11);
    const int32_t w = word & 1023;
    const int32_t h = s >> 6;
    if (filter && (s & 63) != type) continue;
    // Mirrors about the origin. For example, x = -3 and w = 10 give -7, so -3..7 becomes -7..3.
    // The y flip works the same way.
    if (transform & 2) x = -(w + x);
    if (transform & 1) y = -(h + y);
    const int16_t values[] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                              static_cast<int16_t>(h), static_cast<int16_t>(s & 63)};
    std::copy(values, values + 5, out->elements() + 5 * written);
    ++written;
  }
  return written;
}

int32_t TqCanvas::getInstanceRects(VMPtr<VMArray<int16_t>> out, int32_t instance, int32_t transform) {
  // An empty animation returns 0 without reading any frame.
  if (getAnimFrameCount(instance) <= 0) return 0;
  return getFrameRects(out, getShownFrame(instance), transform, 0, 0);
}

int32_t TqCanvas::getInstanceRectsOfType(VMPtr<VMArray<int16_t>> out, int32_t instance, int32_t transform,
                                         int32_t type) {
  if (getAnimFrameCount(instance) <= 0) return 0;
  return getFrameRects(out, getShownFrame(instance), transform, 1, type);
}

int32_t TqCanvas::getSpriteFrameRects(VMPtr<VMArray<int16_t>> out, int32_t spriteId, int32_t frame,
                                      int32_t transform) {
  currentSpriteRow = indexOfSprite(spriteId);
  return getFrameRects(out, frame, transform, 0, 0);
}

int32_t TqCanvas::getSpriteFrameRectsOfType(VMPtr<VMArray<int16_t>> out, int32_t spriteId, int32_t frame,
                                            int32_t transform, int32_t type) {
  currentSpriteRow = indexOfSprite(spriteId);
  return getFrameRects(out, frame, transform, 1, type);
}

// Writes 4 shorts per piece: the frame number from the top 10 bits, x and y, and the flip bits
// XORed with `transform`. An axis is negated when exactly one of the piece and the transform flips
// it.
int32_t TqCanvas::getInstancePieces(VMPtr<VMArray<int16_t>> out, int32_t instance, int32_t transform) {
  if (getAnimFrameCount(instance) <= 0) return 0;
  const int32_t frame = getShownFrame(instance);
  const int32_t header = rowOf(frameHeaders.get(), currentSpriteRow)->at(frame);
  VMArray<int32_t>* pieces = rowOf(framePieces.get(), currentSpriteRow);
  const int32_t first = static_cast<int32_t>(static_cast<uint32_t>(header) >> 16);
  const int32_t count = header & 0xFF;
  if (!out) _VM_throwNullPointerException();
  for (int32_t i = 0, j = 0; i < count && roomFor(out.get(), j, 4); ++i, j += 4) {
    const int32_t p = pieces->at(first + i);
    const int32_t x = pieceOffset(p, 12);
    const int32_t y = pieceOffset(p, 2);
    const int16_t values[] = {static_cast<int16_t>(static_cast<uint32_t>(p) >> 22),
                              static_cast<int16_t>(((p ^ transform) & 2) ? -x : x),
                              static_cast<int16_t>(((p ^ transform) & 1) ? -y : y),
                              static_cast<int16_t>((p & 3) ^ transform)};
    std::copy(values, values + 4, out->elements() + j);
  }
  // Returns the frame's piece count, even when `out` held fewer pieces.
  return count;
}

// Takes the motion left by the last updateInstance or setInstanceFrame and passes it through
// transformX or transformY about the origin.
int32_t TqCanvas::getTransformedMotionX(int32_t transform) { return transformX(motionX, motionY, 0, 0, transform); }
int32_t TqCanvas::getTransformedMotionY(int32_t transform) { return transformY(motionX, motionY, 0, 0, transform); }

}  // namespace tq
