// The canvas's drawing helpers: gradients and alpha fills through the
// platform extension, region and pixel-array drawing, the indexed-colour
// conversion that feeds the PNG writer and the BMP export, and the
// re-signing of a palette chunk.

#include "tq_TqCanvas.h"
#include "tq_platform_PlatformExtension.h"

namespace tq {

namespace {

using Image = javax::microedition::lcdui::Image;
constexpr int32_t kTopLeft = 20;  // Graphics.TOP | Graphics.LEFT

// Only the high nibble of each colour channel is tested, and the alpha byte is ignored. 0xFF00FF
// and 0xF80AF3 both match; 0xFF10FF does not.
bool isMagentaKey(int32_t colour) { return (colour & 0xF0F0F0) == 0xF000F0; }

// Moves the key colour to palette entry 0: the indices 0 and `key` trade
// places.
void moveKeyFirst(VMArray<int32_t>* palette, VMArray<int8_t>* indices, int32_t key) {
  // Every pixel that used entry 0 now uses the key's index and the reverse, so the image looks the
  // same while the key sits first. With key 3, indices {0, 3, 1} become {3, 0, 1}. Comparing as
  // int8 keeps this right for indices above 127, which are stored wrapped.
  std::swap(palette->at(0), palette->at(key));
  const int8_t keyIndex = static_cast<int8_t>(key);
  for (int32_t i = 0; i < indices->length; ++i) {
    int8_t& v = indices->elements()[i];
    if (v == 0) {
      v = keyIndex;
    } else if (v == keyIndex) {
      v = 0;
    }
  }
}

}  // namespace

void TqCanvas::fillHorizontalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t fromColor, int32_t toColor) {
  // The last argument picks the direction: 1 here for horizontal, 0 in fillVerticalGradient.
  getPlatformExtension()->fillGradient(g, x, y, w, h, fromColor, toColor, 1);
}

void TqCanvas::fillVerticalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                    int32_t fromColor, int32_t toColor) {
  getPlatformExtension()->fillGradient(g, x, y, w, h, fromColor, toColor, 0);
}

void TqCanvas::paintHorizontalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                       int32_t fromColor, int32_t toColor) {
  // The paint* helpers forward unchanged to their fill* counterparts.
  fillHorizontalGradient(g, x, y, w, h, fromColor, toColor);
}

void TqCanvas::paintVerticalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                     int32_t fromColor, int32_t toColor) {
  fillVerticalGradient(g, x, y, w, h, fromColor, toColor);
}

void TqCanvas::paintVerticalGradient(VMPtr<Image> img, int32_t x, int32_t y, int32_t w, int32_t h,
                                     int32_t fromColor, int32_t toColor) {
  fillVerticalGradient(img->getGraphics(), x, y, w, h, fromColor, toColor);
}

void TqCanvas::fillRectAlpha(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha) {
  getPlatformExtension()->fillRectAlpha(g, x, y, w, h, alpha);
}

void TqCanvas::fillTriangleAlpha(VMPtr<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                 int32_t y3, int32_t alpha) {
  getPlatformExtension()->fillTriangleAlpha(g, x1, y1, x2, y2, x3, y3, alpha);
}

void TqCanvas::paintTriangle(VMPtr<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                             int32_t y3) {
  g->fillTriangle(x1, y1, x2, y2, x3, y3);
}

void TqCanvas::setGraphicsTransform(VMPtr<Graphics> g, int32_t a, int32_t b, int32_t c, float d, float e) {
  getPlatformExtension()->setGraphicsTransform(g, a, b, c, d, e);
}

void TqCanvas::resetGraphicsTransform(VMPtr<Graphics> g) { setGraphicsTransform(g, 0, 0, 0, 1.0f, 1.0f); }

void TqCanvas::paintRegionAt(VMPtr<Graphics> g, int32_t dx, int32_t dy, VMPtr<Image> img, int32_t sx, int32_t sy,
                             int32_t w, int32_t h) {
  // Transform 0 draws the region neither rotated nor mirrored, with its top-left corner at (dx,
  // dy).
  g->drawRegion(img, sx, sy, w, h, 0, dx, dy, kTopLeft);
}

void TqCanvas::drawRGB(VMPtr<Graphics> g, VMPtr<VMArray<int32_t>> rgb, int32_t offset, int32_t scanlength,
                       int32_t x, int32_t y, int32_t w, int32_t h, uint8_t processAlpha) {
  const int32_t tx = g->getTranslateX();
  const int32_t ty = g->getTranslateY();
  // With no translation the call goes straight through.
  const bool moved = tx != 0 || ty != 0;
  if (!moved) {
    g->drawRGB(rgb, offset, scanlength, x, y, w, h, processAlpha);
    return;
  }
  // Otherwise the translation is removed and added to x and y by hand, so the pixels land where a
  // translated call would put them. With a translation of (10, 5), x 3 draws at device x 13. The
  // scope exit restores the translation even if drawRGB throws.
  g->translate(-tx, -ty);
  VMScopeExit restore([&] { g->translate(tx, ty); });
  g->drawRGB(rgb, offset, scanlength, x + tx, y + ty, w, h, processAlpha);
}

void TqCanvas::paintRGB(VMPtr<Graphics> g, VMPtr<VMArray<int32_t>> rgb, int32_t offset, int32_t scanlength,
                        int32_t x, int32_t y, int32_t w, int32_t h, uint8_t processAlpha) {
  drawRGB(g, rgb, offset, scanlength, x, y, w, h, processAlpha);
}

void TqCanvas::getRGB(VMPtr<Image> img, VMPtr<VMArray<int32_t>> rgb, int32_t offset, int32_t scanlength, int32_t x,
                      int32_t y, int32_t w, int32_t h) {
  img->getRGB(rgb, offset, scanlength, x, y, w, h);
}

void TqCanvas::readRGB(VMPtr<Image> img, VMPtr<VMArray<int32_t>> rgb, int32_t offset, int32_t scanlength, int32_t x,
                       int32_t y, int32_t w, int32_t h) {
  getRGB(img, rgb, offset, scanlength, x, y, w, h);
}

// Builds the palette while it scans. Each pixel's full ARGB value is searched linearly among the
// entries found so far and appended when new, so indices follow first appearance. The caller's
// palette length bounds the number of distinct colours. If several distinct colours pass
// isMagentaKey, the last one found becomes the key and is moved to entry 0.
VMPtr<VMArray<int8_t>> TqCanvas::toIndexedPixels(VMPtr<Image> img, VMPtr<VMArray<int32_t>> palette) {
  const int32_t w = img->getWidth();
  const int32_t h = img->getHeight();
  VMPtr<VMArray<int32_t>> pixels = VMArray<int32_t>::create(w * h);
  img->getRGB(pixels, 0, w, 0, 0, w, h);
  VMPtr<VMArray<int8_t>> indices = VMArray<int8_t>::create(w * h);
  if (!palette) _VM_throwNullPointerException();
  int32_t count = 0;
  int32_t key = -1;
  for (int32_t i = 0; i < pixels->length; ++i) {
    const int32_t colour = pixels->elements()[i];
    int32_t j = 0;
    while (j < count && palette->elements()[j] != colour) ++j;
    if (j == count) {
      palette->at(count) = colour;  // past the palette's end: the index exception
      if (isMagentaKey(colour)) key = count;
      ++count;
    }
    indices->elements()[i] = static_cast<int8_t>(j);
  }
  if (key != -1) moveKeyFirst(palette.get(), indices.get(), key);
  return indices;
}

void TqCanvas::updatePaletteCrc(VMPtr<VMArray<int8_t>> chunk) {
  if (!chunk) _VM_throwNullPointerException();
  // The chunk is the palette data followed by four bytes for its CRC. A 10-byte chunk holds 6 data
  // bytes and gets its CRC in bytes 6 to 9; a chunk shorter than 4 bytes throws.
  const int32_t data = chunk->length - 4;
  if (data < 0) _VM_throwArrayIndexOutOfBounds(chunk->length);
  static const int8_t kType[] = {'P', 'L', 'T', 'E'};
  VMPtr<VMArray<int8_t>> type = VMArray<int8_t>::create(4);
  for (int i = 0; i < 4; ++i) type->at(i) = kType[i];
  // The PNG CRC covers the chunk type and then the data, so "PLTE" is fed first; starting from -1
  // and inverting the result is the standard CRC-32 framing.
  const int32_t crc = ~crc32(crc32(-1, type, 0, 4), chunk, 0, data);
  // Written most significant byte first, as PNG stores it.
  for (int i = 0; i < 4; ++i) chunk->at(data + i) = static_cast<int8_t>(crc >> (24 - 8 * i));
}

void TqCanvas::updatePaletteChunkCrc(VMPtr<VMArray<int8_t>> chunk) { updatePaletteCrc(chunk); }

}  // namespace tq
