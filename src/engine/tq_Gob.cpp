/*
 * Sprite frames: each Gob holds an image, a drawing offset (x, y) and size, and a collision box
 * (boxX, boxY, boxWidth, boxHeight, plus a circle flag). Transform bit 2 mirrors the frame
 * horizontally, bit 1 mirrors it vertically, and in writeBox bit 4 swaps the axes. Loading needs a
 * fixed order of calls: loadImage gives every gob the sheet image, resetPixelTable makes a shared
 * static pixel table, load copies each record's sheet region into the next row of that table, and
 * createImages turns each row into the gob's own image and then drops the table. toGob wraps a
 * frame in a GobAlphaImage that takes over its fields and image.
 */
#include "tq_Gob.h"

#include <algorithm>

#include "VMScopeExit.h"
#include "VMThrow.h"
#include "java_io_PrintStream.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_System.h"
#include "tq_GobAlphaImage.h"
#include "tq_Resources.h"
#include "tq_TqCanvas.h"

VM_REGISTER_CLASS(tq::Gob, "tq.Gob", "tq.Paintable", VM_INSTANTIABLE);

namespace tq {

VMStatic<VMArray<int32_t, 2>> Gob::pixelTable;
int32_t Gob::pixelCount;
VMStatic<graphics::CollisionBox> Gob::drawBox;

VMPtr<Gob> Gob::_VM_init() {
  Base::_VM_init();
  return VMPtr<Gob>(this);
}

void Gob::_VM_markReferences(int colour) {
  _VM_mark(image, colour);
  Base::_VM_markReferences(colour);
}

void Gob::drawImage(VMPtr<Graphics> g, int32_t px, int32_t py, int32_t t) {
  // The source is the whole image. drawMode rides above the transform bits from bit 8 on, and the
  // offset for t moves the draw point.
  g->drawRegion(VMPtr<Image>(image), 0, 0, width, height, t | (drawMode << 8), px + getOffsetX(t),
                py + getOffsetY(t), Graphics::TOP | Graphics::LEFT);
}

void Gob::paint(VMPtr<Graphics> g, int32_t px, int32_t py, int32_t t) {
  if (!isEmptyImage()) drawImage(g, px, py, t);
}

int32_t Gob::boxLeft(int32_t px, int32_t t) const {
  // Example: x = -8, boxX = 2, boxWidth = 10. Unmirrored, the box spans px-6..px+4. Mirrored, the
  // left edge is px-(2-8+10) = px-4, so the box spans px-4..px+6.
  return px + ((t & 2) != 0 ? -(boxX + x + boxWidth) : boxX + x);
}

int32_t Gob::boxTop(int32_t py, int32_t t) const {
  return py + ((t & 1) != 0 ? -(boxY + y + boxHeight) : boxY + y);
}

int32_t Gob::getBoxes(int32_t t, VMPtr<Boxes> out, int32_t type) {
  if (!hasBox()) return 0;
  // Only the first element is written, and only when there is one. The count 1 is returned either
  // way.
  if (out->length > 0) writeBox(out->get(0), 0, 0, t);
  return 1;
}

int32_t Gob::getBoxes(int32_t t, VMPtr<Ints> out, int32_t type) {
  if (!hasBox()) return 0;
  // Five ints per box, relative to origin 0: left, top, width, height and -1 as the id. This is
  // the stride that collides reads.
  if (out->length > 4) {
    out->at(0) = boxLeft(0, t);
    out->at(1) = boxTop(0, t);
    out->at(2) = boxWidth;
    out->at(3) = boxHeight;
    out->at(4) = -1;
  }
  return 1;
}

void Gob::paintScaled(VMPtr<Graphics> g, int32_t px, int32_t py, int32_t w, int32_t h, int32_t t) {
  java::lang::System::_VM_clinitCheck();
  VMPtr<java::io::PrintStream> out = java::lang::System::out;
  out->println("<UPCOMING FEATURE COMING SOON> This is not yet implemented");
}

uint8_t Gob::intersects(int32_t px, int32_t py, int32_t t, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
  return Paintable::intersects(boxLeft(px, t), boxTop(py, t), boxWidth, boxHeight, rx, ry, rw, rh);
}

uint8_t Gob::collidesWith(int32_t px, int32_t py, int32_t t, VMPtr<Gob> other, int32_t ox, int32_t oy,
                          int32_t ot) {
  return collidesWith(px, py, t, other, ox, oy, ot, 0, 0, 0, 0);
}

uint8_t Gob::collidesWith(int32_t px, int32_t py, int32_t t, VMPtr<Gob> other, int32_t ox, int32_t oy, int32_t ot,
                          int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
  // The other box is moved by (dx, dy) and grown by (dw, dh); all zeros give the plain overlap
  // test.
  return intersects(px, py, t, other->boxLeft(ox, ot) + dx, other->boxTop(oy, ot) + dy, other->boxWidth + dw,
                    other->boxHeight + dh);
}

VMPtr<Gob> Gob::toAlphaImage(int32_t alpha) {
  VMPtr<Gob> converted = toGob();
  converted->setAlpha(alpha);
  return converted;
}

VMPtr<Gob> Gob::toGob() {
  VMPtr<GobAlphaImage> made = GobAlphaImage::_VM_new();
  return made->_VM_init(VMPtr<Gob>(this));
}

void Gob::paintBox(VMPtr<Graphics> g, int32_t px, int32_t py, int32_t t) {
  _VM_clinitCheck();
  // One shared scratch box, made at first use and reused by every Gob; its contents last only
  // until the next paintBox.
  if (!drawBox) drawBox = CollisionBox::make();
  VMPtr<CollisionBox> box = drawBox;
  if (writeBox(box, px, py, t)) box->paint(g);
}

void Gob::paintClipped(VMPtr<Graphics> g, int32_t px, int32_t py, int32_t t, int32_t left, int32_t top,
                       int32_t right, int32_t bottom) {
  // All-zero margins mean no cut, so the clip save and restore is skipped.
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    paint(g, px, py, t);
    return;
  }
  const int32_t cx = g->getClipX(), cy = g->getClipY(), cw = g->getClipWidth(), ch = g->getClipHeight();
  // Margins are insets of the unmirrored frame; a mirror moves the right inset to the left.
  // Example: width 20, left 3, right 5, t & 2: the clip starts at offset + 5 and is 12 wide.
  g->clipRect(px + getOffsetX(t) + ((t & 2) != 0 ? right : left), py + getOffsetY(t) + ((t & 1) != 0 ? bottom : top),
              width - left - right, height - top - bottom);
  // The clip comes back even when paint throws.
  VMScopeExit restore([&] { g->setClip(cx, cy, cw, ch); });
  paint(g, px, py, t);
}

uint8_t Gob::writeBox(VMPtr<CollisionBox> out, int32_t px, int32_t py, int32_t t) {
  // The box is written even when there is none; the return value says whether to use it. With bit
  // 4 the axes swap, so the positions come from the other axis and the sizes are exchanged.
  if ((t & 4) == 0) {
    out->x = (t & 2) != 0 ? -(boxX + boxWidth + x) : boxX + x;
    out->y = (t & 1) != 0 ? -(boxY + y + boxHeight) : boxY + y;
    out->setSize(boxWidth, boxHeight);
  } else {
    out->x = (t & 1) != 0 ? -(boxHeight + boxY + y) : boxY + y;
    out->y = (t & 2) != 0 ? -(boxX + x + boxWidth) : x + boxX;
    out->setSize(boxHeight, boxWidth);
  }
  out->type = -1;
  out->kind = circle != 0 ? CollisionBox::kCircle : CollisionBox::kRectangle;
  out->move(px, py);
  return hasBox();
}

uint8_t Gob::intersects(VMPtr<Rect> r, int32_t px, int32_t py) {
  // Tests the frame's offset and size, not the collision box, half-open.
  const int32_t fx = px + x, fy = py + y;
  return fx < r->x + r->width && fy < r->y + r->height && r->x < fx + width && r->y < fy + height;
}

void Gob::setImageOf(VMPtr<Gob> other) { other->image = VMPtr<Image>(image); }

void Gob::copyTo(VMPtr<Gob> other) {
  other->drawMode = drawMode;
  other->x = x;
  other->y = y;
  other->width = width;
  other->height = height;
  other->boxX = boxX;
  other->boxY = boxY;
  other->boxWidth = boxWidth;
  other->boxHeight = boxHeight;
  other->circle = circle;
}

void Gob::load(VMPtr<VMArray<int16_t>> rec) {
  x = rec->at(0);
  y = rec->at(1);
  const int32_t sx = rec->at(2), sy = rec->at(3);
  width = rec->at(4);
  height = rec->at(5);
  boxX = rec->at(6);
  boxY = rec->at(7);
  // A record is ten shorts: x, y, the sheet region's sx and sy, width, height, boxX, boxY, the
  // circle flag in the top bit over the 15-bit box width, and boxHeight.
  circle = (rec->at(8) & 0x8000) != 0;
  boxWidth = static_cast<int16_t>(rec->at(8) & 0x7FFF);
  boxHeight = rec->at(9);
  _VM_clinitCheck();
  VMPtr<VMArray<int32_t>> row;
  if (!isEmptyImage()) {
    VMPtr<Image> sheet = image;
    // The region must lie in the sheet (as getRGB demands) before its
    // pixels are allocated.
    if (!sheet) _VM_throwNullPointerException();
    if (sx < 0 || sy < 0 || sx + width > sheet->getWidth() || sy + height > sheet->getHeight()) {
      _VM_throwNew<java::lang::IllegalArgumentException>("sprite region outside its sheet");
    }
    // An empty frame leaves row null but still takes its slot, because createImages matches rows
    // to gobs by index; load must therefore run once per gob, in array order.
    row = VMArray<int32_t>::create(width * height);
    sheet->getRGB(row, 0, width, sx, sy, width, height);
  }
  VMPtr<VMArray<int32_t, 2>> table = pixelTable;
  // The count only grows here; resetPixelTable and dropPixelTable put it back to 0.
  table->set(pixelCount, row);
  ++pixelCount;
}

void Gob::loadImage(VMPtr<Gobs> gobs, int32_t id, VMPtr<VMArray<int8_t>> palette, VMPtr<Stream> imageIn) {
  VMPtr<Image> sheet = Resources::getImage(id, palette);
  // Every gob in the set shares this one sheet.
  for (int32_t i = 0; i < _VM_length(gobs); ++i) gobs->get(i)->image = sheet;
}

void Gob::resetPixelTable(VMPtr<Gobs> gobs) {
  _VM_clinitCheck();
  pixelTable = VMArray<int32_t, 2>::createMulti(1, _VM_length(gobs));
  pixelCount = 0;
}

void Gob::dropPixelTable() {
  _VM_clinitCheck();
  pixelTable = nullptr;
  pixelCount = 0;
}

void Gob::createImages(VMPtr<Gobs> gobs) {
  _VM_clinitCheck();
  const int32_t n = _VM_length(gobs);
  // All images are cleared first, so the shared sheet is held by none of them; gobs without a row
  // or with an empty image keep null.
  for (int32_t i = 0; i < n; ++i) gobs->get(i)->image = nullptr;
  VMPtr<VMArray<int32_t, 2>> table = pixelTable;
  for (int32_t i = 0; i < n; ++i) {
    VMPtr<Gob> gob = gobs->get(i);
    VMPtr<VMArray<int32_t>> row = table->get(i);
    if (row && !gob->isEmptyImage()) {
      // Whether the image is built with transparency is read from its own pixels.
      gob->image = TqCanvas::createRGBImage(row, gob->width, gob->height, TqCanvas::hasTransparency(row));
    }
    table->set(i, nullptr);
  }
  dropPixelTable();
}

void Gob::convertAll(VMPtr<Gobs> gobs) {
  const int32_t n = _VM_length(gobs);
  // Only element 0 is checked: a set whose first gob is already an alpha image is left as it is.
  if (n == 0 || gobs->get(0)->isAlphaImage() != 0) return;
  for (int32_t i = 0; i < n; ++i) gobs->set(i, gobs->get(i)->toGob());
}

VMPtr<Gob> Gob::create(VMPtr<VMArray<int32_t>> argb, int32_t w, int32_t h, uint8_t alpha) {
  VMPtr<Gob> gob = _VM_new();
  gob->_VM_init();
  gob->drawMode = static_cast<int8_t>(alpha ? TqCanvas::classifyAlpha(argb, 0, _VM_length(argb), 0, 0,
                                                                     argb->length, 1)
                                            : 1);
  gob->image = TqCanvas::createRGBImage(argb, w, h, alpha);
  // Frame and box both cover the whole image at offset 0.
  gob->width = gob->boxWidth = static_cast<int16_t>(w);
  gob->height = gob->boxHeight = static_cast<int16_t>(h);
  return gob;
}

uint8_t Gob::collides(int32_t na, VMPtr<Ints> a, int32_t nb, VMPtr<Ints> b, VMPtr<Ints> out) {
  uint8_t hit = 0;
  // Boxes are five ints: left, top, width, height, id. At the first overlapping pair, out gets the
  // intersection and both ids, and the call returns. Example: a at (0,0,10,10) and b at
  // (6,4,10,10) give (6,4,4,6). With no out, the loop goes on through all the pairs but returns
  // the same answer.
  for (int32_t i = 0; i < na; ++i) {
    const int32_t ax = a->at(i * 5), ay = a->at(i * 5 + 1), aw = a->at(i * 5 + 2), ah = a->at(i * 5 + 3);
    for (int32_t j = 0; j < nb; ++j) {
      const int32_t bx = b->at(j * 5), by = b->at(j * 5 + 1), bw = b->at(j * 5 + 2), bh = b->at(j * 5 + 3);
      if (!Paintable::intersects(ax, ay, aw, ah, bx, by, bw, bh)) continue;
      hit = 1;
      if (!out) continue;
      out->at(0) = std::max(ax, bx);
      out->at(1) = std::max(ay, by);
      out->at(2) = std::min(ax + aw, bx + bw) - out->at(0);
      out->at(3) = std::min(ay + ah, by + bh) - out->at(1);
      out->at(4) = a->at(i * 5 + 4);
      out->at(5) = b->at(j * 5 + 4);
      return 1;
    }
  }
  return hit;
}

}  // namespace tq
