// Drawing and measuring the frames of the canvas's sprite tables: each
// frame is a list of pieces, each piece one Gob of the caller's image array
// at an offset and with a transform.
//
// The game never calls this topic: it is kept and tested (tests/canvasdraw)
// as the engine's own.

#include <algorithm>

#include "VMJava.h"
#include "tq_TqCanvas.h"

namespace tq {

namespace {

// The pieces of `frame` in `row`: the first index and the count.
struct PieceRange {
  VMPtr<VMArray<int32_t>> pieces;
  int32_t first;
  int32_t count;
};

PieceRange piecesOf(TqCanvas* c, int32_t frame) {
  VMPtr<VMArray<int32_t, 2>> headers = c->frameHeaders;
  VMPtr<VMArray<int32_t, 2>> pieces = c->framePieces;
  if (!headers || !pieces) _VM_throwNullPointerException();
  // A header word packs the piece list: its top 16 bits give the first index into the row's pieces
  // and its low 8 bits the count. So 0x00050003 means pieces 5, 6 and 7, and bits 8 to 15 are not
  // read. The row is whatever currentSpriteRow was last set to.
  const int32_t header = headers->get(c->currentSpriteRow)->at(frame);
  return {pieces->get(c->currentSpriteRow), static_cast<int32_t>(static_cast<uint32_t>(header) >> 16),
          header & 0xFF};
}

VMPtr<Gob> imageOf(VMPtr<VMArray<Gob>> images, int32_t piece) {
  // The top 10 bits of a piece word pick the image, so a piece can name any of the first 1024
  // entries.
  VMPtr<Gob> gob = images->get(static_cast<int32_t>(static_cast<uint32_t>(piece) >> 22));
  if (!gob) _VM_throwNullPointerException();
  return gob;
}

}  // namespace

// Reads the 10-bit field starting at bit shift as a signed value. The x offset sits at bits 12 to
// 21, and the y offset at bits 2 to 11.
int32_t TqCanvas::pieceOffset(int32_t word, int32_t shift) {
  return _VM_signExtend(static_cast<uint32_t>(word) >> shift, 10);
}

void TqCanvas::drawFrame(VMPtr<Graphics> g, VMPtr<VMArray<Gob>> images, int32_t frame, int32_t x, int32_t y,
                         int32_t transform) {
  const PieceRange range = piecesOf(this, frame);
  for (int32_t i = 0; i < range.count; ++i) {
    const int32_t p = range.pieces->at(range.first + i);
    VMPtr<Gob> gob = imageOf(images, p);
    // The gob is moved by the piece's offset only for this paint. The scope exit puts it back even
    // when paint throws, so the caller's shared image array is left as it was.
    const int16_t savedX = gob->x;
    const int16_t savedY = gob->y;
    gob->x = static_cast<int16_t>(savedX + pieceOffset(p, 12));
    gob->y = static_cast<int16_t>(savedY + pieceOffset(p, 2));
    VMScopeExit restore([&] {
      gob->x = savedX;
      gob->y = savedY;
    });
    // The piece's own two transform bits are XORed with the caller's, so a mirrored frame mirrors
    // each piece once more.
    gob->paint(g, x, y, (p & 3) ^ transform);
  }
}

void TqCanvas::getFrameBounds(VMPtr<VMArray<Gob>> images, int32_t frame, int32_t transform,
                              VMPtr<VMArray<int32_t>> out) {
  const PieceRange range = piecesOf(this, frame);
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (int32_t i = 0; i < range.count; ++i) {
    const int32_t p = range.pieces->at(range.first + i);
    VMPtr<Gob> gob = imageOf(images, p);
    const int32_t t = (p & 3) ^ transform;
    int32_t px = gob->x + pieceOffset(p, 12);
    int32_t py = gob->y + pieceOffset(p, 2);
    // The transform bit of value 2 mirrors across x = 0: a piece at 2 with width 8 spans 2..10
    // and, mirrored, -10..-2. The bit of value 1 does the same for y.
    if (t & 2) px = -(gob->width + px);
    if (t & 1) py = -(gob->height + py);
    minX = std::min(minX, px);
    minY = std::min(minY, py);
    maxX = std::max(maxX, px + gob->width);
    maxY = std::max(maxY, py + gob->height);
  }
  if (range.count == 0) minX = minY = maxX = maxY = 0;  // no pieces: an empty box
  if (!out) _VM_throwNullPointerException();
  out->at(3);  // room for all four first
  out->at(0) = minX;
  out->at(1) = minY;
  out->at(2) = maxX - minX;
  out->at(3) = maxY - minY;
}

void TqCanvas::getInstanceBounds(VMPtr<VMArray<Gob>> images, int32_t instance, int32_t x, int32_t y,
                                 int32_t transform, VMPtr<VMArray<int32_t>> out) {
  // An instance with no frames leaves out as it was; otherwise the frame's box is shifted by (x,
  // y).
  if (getAnimFrameCount(instance) <= 0) return;
  getFrameBounds(images, getShownFrame(instance), transform, out);
  out->at(0) += x;
  out->at(1) += y;
}

void TqCanvas::getSpriteFrameBounds(VMPtr<VMArray<Gob>> images, int32_t spriteId, int32_t frame, int32_t transform,
                                    VMPtr<VMArray<int32_t>> out) {
  // Sets currentSpriteRow and leaves it set, so later frame calls that take no sprite id read this
  // same row.
  currentSpriteRow = indexOfSprite(spriteId);
  getFrameBounds(images, frame, transform, out);
}

void TqCanvas::drawInstance(VMPtr<Graphics> g, VMPtr<VMArray<Gob>> images, int32_t instance, int32_t x, int32_t y,
                            int32_t transform) {
  // Only a frame count of exactly 0 skips drawing here, whereas getInstanceBounds skips any count
  // of 0 or less.
  if (getAnimFrameCount(instance) == 0) return;
  drawFrame(g, images, getShownFrame(instance), x, y, transform);
}

void TqCanvas::drawSpriteFrame(VMPtr<Graphics> g, VMPtr<VMArray<Gob>> images, int32_t spriteId, int32_t frame,
                               int32_t x, int32_t y, int32_t transform) {
  currentSpriteRow = indexOfSprite(spriteId);
  drawFrame(g, images, frame, x, y, transform);
}

}  // namespace tq
