/*
 * Keeps the MIDP drawing state (translation, clip, colour with alpha, font, stroke style, draw
 * mode), checks each Java call's arguments and anchors, and hands the request with the translation
 * added to a RasterContext. The three factories build a Graphics over an image, a screen buffer or
 * a handed-over context. Each then calls setSize, which resets translation and the clip, and
 * reset(false), which sets the state fields without pushing them to the context. Colour setters
 * push colour plus alpha to the context and compute the grey value lazily. Drawing calls still run
 * their argument checks once releaseContext has nulled the context, but then draw nothing; mode 1
 * sends fills and blits through the HAL replace calls.
 */
#include "javax_microedition_lcdui_Graphics.h"

#include <algorithm>
#include <bit>

#include "HALFont.h"
#include "HALGraphics.h"
#include "HALImage.h"
#include "HALScreen.h"
#include "HALTransform.h"
#include "RasterContext.h"
#include "RasterImage.h"
#include "RasterSurface.h"
#include "VMServices.h"
#include "VMThrow.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_IllegalStateException.h"
#include "java_lang_StringIndexOutOfBoundsException.h"

// Binds this C++ class to its Java class name and to java.lang.Object as superclass in the VM's
// registry.
VM_REGISTER_CLASS(javax::microedition::lcdui::Graphics, "javax.microedition.lcdui.Graphics",
                  "java.lang.Object", 0);

namespace javax::microedition::lcdui {

namespace {

// Bit groups of an anchor: validAnchor wants exactly one bit from each, and placeBox switches on
// each group.
constexpr int32_t kHorizontal = Graphics::HCENTER | Graphics::LEFT | Graphics::RIGHT;
constexpr int32_t kVertical = Graphics::VCENTER | Graphics::TOP | Graphics::BOTTOM | Graphics::BASELINE;
// What drawRegion's transform may hold: a MIDP transform and an alpha type
// from 0 to 3 that replaces the source's.
constexpr int32_t kDrawRegionFlags = HAL_TRANSFORM_BITS | (3 << HAL_BLIT_ALPHA_TYPE_SHIFT);

// Throws through the VM and never returns, so callers use it as a guard with no else branch.
[[noreturn]] void illegalArgument() { _VM_throwNew<java::lang::IllegalArgumentException>(); }

// An anchor is 0, TOP|LEFT, or one horizontal and one vertical part
// without the `disallowed` bit.
bool validAnchor(int32_t anchor, int32_t disallowed) {
  // These two are accepted before the range and `disallowed` checks, so they pass for every
  // caller.
  if (anchor == 0 || anchor == (Graphics::TOP | Graphics::LEFT)) return true;
  // 127 is the OR of all seven anchor bits, so a negative anchor or one like 128 fails here.
  if (anchor < 1 || anchor > 127 || (anchor & disallowed) != 0) return false;
  // LEFT|RIGHT|TOP (28) has two horizontal bits and fails; HCENTER|BOTTOM (33) has one of each and
  // passes.
  return std::popcount(static_cast<uint32_t>(anchor & kHorizontal)) == 1 &&
         std::popcount(static_cast<uint32_t>(anchor & kVertical)) == 1;
}

// Moves (x, y) from the anchor point of a width x height box (sides
// swapped by the axis-swapping transforms) to its top-left corner. False
// for an anchor that names no corner, centre or edge of a box.
bool placeBox(int32_t width, int32_t height, int32_t transform, int32_t anchor, int32_t& x, int32_t& y) {
  if (anchor == 0 || anchor == (Graphics::TOP | Graphics::LEFT)) return true;
  // A rotated box is drawn height x width. A 20x10 region with a swapping transform and RIGHT
  // therefore moves x by 10, not 20.
  if (HAL_transformSwapsAxes(transform)) std::swap(width, height);
  switch (anchor & kHorizontal) {
    // Halving by shift: x 100 with width 7 and HCENTER gives 97.
    case Graphics::HCENTER: x -= width >> 1; break;
    case Graphics::RIGHT: x -= width; break;
    case Graphics::LEFT: break;
    default: return false;
  }
  // BASELINE has no case here, so an anchor holding it reaches default and fails.
  switch (anchor & kVertical) {
    case Graphics::VCENTER: y -= height >> 1; break;
    case Graphics::BOTTOM: y -= height; break;
    case Graphics::TOP: break;
    default: return false;
  }
  return true;
}

// A translated coordinate held to 0..limit: the clip's corners never leave
// the target, however large the translation and the arguments are.
int32_t clampToTarget(int64_t value, int32_t limit) {
  // The sum is clamped in 64 bits before narrowing: translateX 2e9 plus x 2e9 is 4e9, which clamps
  // to limit instead of wrapping negative.
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, limit));
}

// Ranges of MIDP's offset/length pairs: inside 0..available.
bool validRange(int32_t offset, int32_t length, int32_t available) {
  // The end is summed in 64 bits. Offset 1 with length INT_MAX on 10 chars fails instead of
  // wrapping, and an empty range at offset == available passes.
  return offset >= 0 && length >= 0 && int64_t{offset} + length <= available;
}

// Holds a rounded corner's size inside half the rectangle; true when both
// sides are left, so the corners are drawn round.
bool roundCorners(int32_t width, int32_t height, int32_t& arcWidth, int32_t& arcHeight) {
  // Negative arcs become 0; width 30 with arcWidth 40 gives 15.
  arcWidth = std::max(0, std::min(arcWidth, width >> 1));
  arcHeight = std::max(0, std::min(arcHeight, height >> 1));
  return arcWidth != 0 && arcHeight != 0;
}

// The resize hook registered by create(screen): owner is that Graphics, and setSize resets its
// translation and clip to the new buffer size.
void screenResized(void* owner, int32_t width, int32_t height) {
  static_cast<Graphics*>(owner)->setSize(width, height);
}

}  // namespace

VMPtr<Graphics> Graphics::create(VMPtr<Image> image) {
  // A null image throws before any object is allocated.
  if (!image) _VM_throwNullPointerException();
  VMPtr<Graphics> g = _VM_new();
  g->initOverImage(image);
  return g;
}

void Graphics::initOverImage(const VMPtr<Image>& image) {
  // Object state is initialised before the native context exists.
  Object::_VM_init();
  // Failing to get a context ends the VM rather than raising a Java exception.
  if (HAL_createGraphicsWithImage(&context, image->nativeImage()) != HAL_OK) {
    _VM_fatalError("HAL_createGraphicsWithImage() failed.");
  }
  // Only this path assigns target. setDrawMode's mode 1 and copyArea depend on it, so they are
  // refused for screen and handed-over Graphics.
  target = image;
  // setSize reads the size and sets the clip from it, with translation 0.
  setSize(image->width, image->height);
  reset(false);
}

VMPtr<Graphics> Graphics::create(HALScreen* screen) {
  VMPtr<Graphics> g = _VM_new();
  g->Object::_VM_init();
  if (HAL_createGraphicsWithScreenBuffer(&g->context, screen) != HAL_OK) {
    _VM_fatalError("HAL_createGraphicsWithScreenBuffer() failed.");
  }
  // The hook gets the raw Graphics pointer, so each reallocation of the buffer calls setSize on
  // this object.
  static_cast<HALScreenContext*>(g->context)->setResizeHook(screenResized, g.get());
  int32_t width = 0;
  int32_t height = 0;
  if (HAL_getScreenBufferSize(screen, &width, &height) != HAL_OK) {
    _VM_fatalError("HAL_getScreenBufferSize() failed.");
  }
  g->setSize(width, height);
  g->reset(false);
  return g;
}

VMPtr<Graphics> Graphics::createOver(RasterContext* context, int32_t width, int32_t height) {
  VMPtr<Graphics> g;
  // The catch frees the context and then rethrows the allocation's own exception unchanged.
  try {
    g = _VM_new();
  } catch (...) {
    HAL_deleteGraphics(context);  // handed over: freed even when no Graphics came of it
    throw;
  }
  g->Object::_VM_init();
  // From here the Graphics owns the context, and its destructor deletes it.
  g->context = context;
  g->setSize(width, height);
  g->reset(false);
  return g;
}

// releaseContext nulls the field, so after it this call gets null rather than the already freed
// pointer.
Graphics::~Graphics() { HAL_deleteGraphics(context); }

void Graphics::releaseContext() {
  HAL_deleteGraphics(context);
  // Every draw method tests for null, so all of them stop drawing from here on.
  context = nullptr;
}

void Graphics::_VM_markReferences(int colour) {
  // Both fields are marked so the collector keeps the font and the target image alive while this
  // Graphics is.
  _VM_mark(font, colour);
  _VM_mark(target, colour);
  Object::_VM_markReferences(colour);
}

void Graphics::setSize(int32_t width, int32_t height) {
  // Sizes are kept to 15 bits, 0..32767: 40000 becomes 7232.
  maxWidth = width & 0x7FFF;
  maxHeight = height & 0x7FFF;
  // Translation is zeroed first because setClip adds it to the clip origin.
  translateX = 0;
  translateY = 0;
  // A whole-target clip leaves clipChanged at 0.
  setClip(0, 0, width, height);
}

void Graphics::reset(bool push) {
  font = Font::getDefaultFont();
  // Grey 0 is valid at once because it matches colour 0.
  greyValid = 1;
  grey = 0;
  alpha = 255;
  strokeStyle = SOLID;
  colour = 0;
  drawMode = 0;
  // Only with push does the context learn the reset state; opaque black matches colour 0 with
  // alpha 255.
  if (push && context != nullptr) {
    context->setFont(font->nativeFont());
    context->setStrokeStyle(SOLID);
    context->setColour(0xFF000000u);
  }
}

void Graphics::pushColour() {
  // Alpha goes in the top byte: colour 0x123456 with alpha 128 sends 0x80123456.
  if (context != nullptr) context->setColour(static_cast<uint32_t>(colour) | uint32_t(alpha) << 24);
}

void Graphics::translate(int32_t x, int32_t y) {
  // Adds to the current translation rather than replacing it.
  translateX += x;
  translateY += y;
}

int32_t Graphics::getGrayScale() {
  if (!greyValid) {
    // The weights 76+150+29 sum to 255 over a divisor of 256, so white (255, 255, 255) gives 65025
    // >> 8 = 254.
    grey = (getGreenComponent() * 150 + getRedComponent() * 76 + getBlueComponent() * 29) >> 8;
    greyValid = 1;
  }
  return grey;
}

void Graphics::setColor(int32_t rgb) {
  // The top byte is dropped, so this overload never changes alpha.
  rgb &= 0xFFFFFF;
  // An unchanged colour keeps the cached grey and sends nothing to the context.
  if (rgb == colour) return;
  colour = rgb;
  greyValid = 0;
  pushColour();
}

void Graphics::setColor(int32_t red, int32_t green, int32_t blue) {
  // Any negative component makes the OR negative, so one test covers all three lower bounds.
  if ((red | green | blue) < 0 || red > 255 || green > 255 || blue > 255) illegalArgument();
  // This overload has no unchanged-colour shortcut and always pushes.
  colour = red << 16 | green << 8 | blue;
  greyValid = 0;
  pushColour();
}

void Graphics::setGrayScale(int32_t value) {
  if (value < 0 || value > 255) illegalArgument();
  // The shortcut applies only when the cached grey is current and equal.
  if (greyValid && grey == value) return;
  // Multiplying by 0x010101 copies the value into each channel: 0x80 gives 0x808080.
  colour = value * 0x010101;
  grey = value;
  greyValid = 1;
  pushColour();
}

void Graphics::setARGBColor(int32_t argb) {
  const int32_t rgb = argb & 0xFFFFFF;
  // The unsigned shift yields 0..255; a signed shift of 0xFF000000 would give -1.
  const auto a = static_cast<int32_t>(static_cast<uint32_t>(argb) >> 24);
  if (rgb == colour && a == alpha) return;
  // Grey is invalidated only when the RGB part changes; a change of alpha alone keeps it.
  if (rgb != colour) greyValid = 0;
  colour = rgb;
  alpha = a;
  pushColour();
}

void Graphics::setARGBColor(int32_t a, int32_t red, int32_t green, int32_t blue) {
  if ((a | red | green | blue) < 0 || a > 255 || red > 255 || green > 255 || blue > 255) {
    illegalArgument();
  }
  // The packed value goes through the single-argument overload, which skips the push when nothing
  // changes.
  setARGBColor(static_cast<int32_t>(uint32_t(a) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 |
                                    uint32_t(blue)));
}

void Graphics::setAlpha(int32_t a) {
  if (a < 0 || a > 255) illegalArgument();
  if (a == alpha) return;
  alpha = a;
  pushColour();
}

void Graphics::setFont(VMPtr<Font> f) {
  // A null font means the default font.
  if (!f) f = Font::getDefaultFont();
  font = f;
  if (context != nullptr) context->setFont(f->nativeFont());
}

void Graphics::setStrokeStyle(int32_t style) {
  if (style != SOLID && style != DOTTED) illegalArgument();
  strokeStyle = style;
  if (context != nullptr) context->setStrokeStyle(style);
}

void Graphics::setDrawMode(int32_t mode, int32_t) {
  // Mode 1 needs a target image with an alpha channel; the second argument is ignored.
  if (mode != 0 && (mode != 1 || !target || !target->hasAlpha())) illegalArgument();
  drawMode = mode;
}

void Graphics::emptyClip() {
  // An empty clip is all zeros, and it counts as changed.
  clipX1 = clipY1 = clipX2 = clipY2 = 0;
  clipChanged = 1;
  if (context != nullptr) context->setClip(0, 0, 0, 0);
}

void Graphics::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
  // A zero or negative width or height empties the clip.
  if (width <= 0 || height <= 0) return emptyClip();
  // Summed in 64 bits so a large translation plus x cannot wrap.
  const int64_t left = int64_t{translateX} + x;
  const int64_t top = int64_t{translateY} + y;
  // A rectangle starting past the target empties the clip. One wholly left or above clamps to zero
  // width or height.
  if (left >= maxWidth || top >= maxHeight) return emptyClip();
  clipX1 = clampToTarget(left, maxWidth);
  clipY1 = clampToTarget(top, maxHeight);
  clipX2 = clampToTarget(left + width, maxWidth);
  clipY2 = clampToTarget(top + height, maxHeight);
  // clipChanged is 0 only when the clip covers the whole target.
  clipChanged = !(clipX1 == 0 && clipY1 == 0 && clipX2 == maxWidth && clipY2 == maxHeight);
  if (context != nullptr) context->setClip(clipX1, clipY1, clipX2 - clipX1, clipY2 - clipY1);
}

void Graphics::clipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return emptyClip();
  const int64_t left = int64_t{translateX} + x;
  const int64_t top = int64_t{translateY} + y;
  // The test compares with the current clip's far edges. A rectangle starting exactly at clipX2
  // passes and yields a zero-width clip below.
  if (clipX2 < left || clipY2 < top) return emptyClip();
  const int32_t ax = clampToTarget(left, maxWidth);
  const int32_t ay = clampToTarget(top, maxHeight);
  const int32_t ex = clampToTarget(left + width, maxWidth);
  const int32_t ey = clampToTarget(top + height, maxHeight);
  // The intersection takes the larger start and the smaller end on each axis.
  const int32_t x1 = std::max(clipX1, ax);
  const int32_t y1 = std::max(clipY1, ay);
  if (ex < x1 || ey < y1) return emptyClip();
  // Holding x2 at least x1 keeps the width non-negative. With clip 0..100, a rectangle at 100 of
  // width 5 gives x1 = x2 = 100.
  const int32_t x2 = std::max(x1, std::min(clipX2, ex));
  const int32_t y2 = std::max(y1, std::min(clipY2, ey));
  // Here clipChanged can only be set, never cleared.
  if (x1 != clipX1 || y1 != clipY1 || x2 != clipX2 || y2 != clipY2) clipChanged = 1;
  clipX1 = x1;
  clipY1 = y1;
  clipX2 = x2;
  clipY2 = y2;
  if (context != nullptr) context->setClip(x1, y1, x2 - x1, y2 - y1);
}

void Graphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (context != nullptr) context->drawLine(translateX + x1, translateY + y1, translateX + x2, translateY + y2);
}

void Graphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (context == nullptr) return;
  // Mode 1 replaces the target's colour and alpha instead of blending.
  if (drawMode == 1) {
    HAL_replaceRect(context, translateX + x, translateY + y, width, height);
  } else {
    context->fillRect(translateX + x, translateY + y, width, height);
  }
}

void Graphics::drawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (context != nullptr) context->drawRect(translateX + x, translateY + y, width, height);
}

void Graphics::drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                             int32_t arcHeight) {
  // With either arc collapsed, drawRect is called with untranslated coordinates, since drawRect
  // adds the translation itself.
  if (!roundCorners(width, height, arcWidth, arcHeight)) return drawRect(x, y, width, height);
  if (context != nullptr) {
    context->drawRoundRect(translateX + x, translateY + y, width, height, arcWidth, arcHeight);
  }
}

void Graphics::fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                             int32_t arcHeight) {
  // Same fallback as drawRoundRect, to fillRect, which also keeps mode 1's replace behaviour.
  if (!roundCorners(width, height, arcWidth, arcHeight)) return fillRect(x, y, width, height);
  if (context != nullptr) {
    context->fillRoundRect(translateX + x, translateY + y, width, height, arcWidth, arcHeight);
  }
}

void Graphics::fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
  if (context != nullptr) context->fillArc(translateX + x, translateY + y, width, height, startAngle, arcAngle);
}

void Graphics::drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
  if (context != nullptr) context->drawArc(translateX + x, translateY + y, width, height, startAngle, arcAngle);
}

void Graphics::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  if (context == nullptr) return;
  context->fillTriangle(translateX + x1, translateY + y1, translateX + x2, translateY + y2,
                        translateX + x3, translateY + y3);
}

void Graphics::fillGradientRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t c1,
                                int32_t c2, uint8_t horizontal) {
  if (context == nullptr) return;
  context->gradient(translateX + x, translateY + y, width, height, static_cast<uint32_t>(c1),
                    static_cast<uint32_t>(c2), horizontal != 0);
}

void Graphics::drawText(const char16_t* chars, int32_t count, int32_t x, int32_t y, int32_t anchor) {
  // Nothing is drawn for an empty run or without a context.
  if (context == nullptr || count < 1) return;
  x += translateX;
  y += translateY;
  // Bits are tested one by one: LEFT wins, then RIGHT, then HCENTER; with none of them the text
  // starts at x.
  if ((anchor & LEFT) == 0) {
    // The text is measured only when its width moves the origin.
    const int32_t width = HAL_getTextWidth(font->nativeFont(), chars, count);
    if (anchor & RIGHT) {
      x -= width;
    } else if (anchor & HCENTER) {
      // A 41-pixel-wide text with HCENTER moves left by 20.
      x -= width / 2;
    }
  }
  // VCENTER has no case, so y stays unchanged; drawString rejects it.
  if ((anchor & TOP) == 0) {
    if (anchor & BASELINE) {
      y -= font->getBaselinePosition();
    } else if (anchor & BOTTOM) {
      y -= font->getHeight();
    }
  }
  HAL_drawText(context, chars, count, x, y);
}

void Graphics::drawString(VMPtr<java::lang::String> str, int32_t x, int32_t y, int32_t anchor) {
  if (!str) _VM_throwNullPointerException();
  // 0 is written out as TOP|LEFT before the check.
  if (anchor == 0) anchor = TOP | LEFT;
  if (!validAnchor(anchor, VCENTER)) illegalArgument();
  drawText(str->_VM_chars(), str->count, x, y, anchor);
}

void Graphics::drawSubstring(VMPtr<java::lang::String> str, int32_t offset, int32_t len, int32_t x,
                             int32_t y, int32_t anchor) {
  if (!str) _VM_throwNullPointerException();
  // The range may end exactly at count.
  if (!validRange(offset, len, str->count)) _VM_throwNew<java::lang::StringIndexOutOfBoundsException>();
  drawText(str->_VM_chars() + offset, len, x, y, anchor);
}

void Graphics::drawChar(char16_t character, int32_t x, int32_t y, int32_t anchor) {
  // The pointer to the local character stays valid for the whole call.
  drawText(&character, 1, x, y, anchor);
}

void Graphics::drawChars(VMPtr<VMArray<char16_t>> data, int32_t offset, int32_t length, int32_t x,
                         int32_t y, int32_t anchor) {
  if (!data) _VM_throwNullPointerException();
  if (!validRange(offset, length, data->length)) _VM_throwNew<java::lang::ArrayIndexOutOfBoundsException>();
  drawText(data->elements() + offset, length, x, y, anchor);
}

void Graphics::drawImage(VMPtr<Image> img, int32_t x, int32_t y, int32_t anchor) {
  if (!img) _VM_throwNullPointerException();
  // Images cannot use BASELINE. Transform 0 means the width and height are never swapped.
  if (!validAnchor(anchor, BASELINE) || !placeBox(img->width, img->height, 0, anchor, x, y)) {
    illegalArgument();
  }
  // Arguments are checked before the context test, so exceptions are still thrown after
  // releaseContext.
  if (context == nullptr) return;
  RasterImage* image = img->nativeImage();
  if (drawMode == 1) {
    // Mode 1 replaces the whole image's area at its corner, untransformed.
    HAL_replaceBlit(context, translateX + x, translateY + y, image->width, image->height,
                    image->surface, 0, 0, 0);
  } else {
    context->drawImage(image, translateX + x, translateY + y);
  }
}

void Graphics::drawRegion(const VMPtr<Image>& src, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                          int32_t transform, int32_t xDest, int32_t yDest, int32_t anchor) {
  if (!src) _VM_throwNullPointerException();
  // Only MIDP transform bits and the alpha-type field may be set; the alpha type passes on to the
  // blit with the transform.
  if ((transform & ~kDrawRegionFlags) != 0 || !validAnchor(anchor, BASELINE)) illegalArgument();
  if (!placeBox(width, height, transform, anchor, xDest, yDest)) illegalArgument();
  // Drawing the target into itself is refused by comparing pointers.
  if (src.get() == target.get()) illegalArgument();
  // The source ends are summed in 64 bits; a zero width or height passes.
  if (xSrc < 0 || ySrc < 0 || width < 0 || height < 0 || int64_t{xSrc} + width > src->width ||
      int64_t{ySrc} + height > src->height) {
    illegalArgument();
  }
  if (context == nullptr) return;
  const RasterSurface* surface = src->nativeImage()->surface;
  if (drawMode == 1) {
    HAL_replaceBlit(context, translateX + xDest, translateY + yDest, width, height, surface, xSrc, ySrc,
                    transform);
  } else {
    context->blit(translateX + xDest, translateY + yDest, width, height, surface, xSrc, ySrc, transform);
  }
}

void Graphics::copyArea(int32_t xSrc, int32_t ySrc, int32_t width, int32_t height, int32_t xDest,
                        int32_t yDest, int32_t anchor) {
  // Only an image-backed Graphics has a target; any other throws IllegalStateException.
  if (!target) _VM_throwNew<java::lang::IllegalStateException>();
  const int64_t left = int64_t{translateX} + xSrc;
  const int64_t top = int64_t{translateY} + ySrc;
  // The source is checked in target coordinates, after translation.
  if (width < 0 || height < 0 || left < 0 || top < 0 || left + width > maxWidth || top + height > maxHeight) {
    illegalArgument();
  }
  // The destination is anchored with the source's width and height, unswapped.
  if (!validAnchor(anchor, BASELINE) || !placeBox(width, height, 0, anchor, xDest, yDest)) {
    illegalArgument();
  }
  if (context == nullptr) return;
  // The narrowing casts hold because the check put left and top inside the target.
  context->copyArea(static_cast<int32_t>(left), static_cast<int32_t>(top), width, height,
                    translateX + xDest, translateY + yDest);
}

void Graphics::drawRGB(VMPtr<VMArray<int32_t>> rgbData, int32_t offset, int32_t scanlength, int32_t x,
                       int32_t y, int32_t width, int32_t height, uint8_t processAlpha) {
  if (!rgbData) _VM_throwNullPointerException();
  // Row span is (height-1)*scanlength. With offset 0, scanlength 10, width 5 and height 3, rows is
  // 20, last is 24 and first is 0, so a 25-element array passes.
  const int64_t rows = height != 0 ? int64_t{height - 1} * scanlength : 0;
  const int64_t columns = width != 0 ? int64_t{width} - 1 : 0;
  const int64_t last = int64_t{offset} + (scanlength >= 0 ? rows : 0) + columns;
  // A negative scanlength puts the lowest index on the last row. Offset 20, scanlength -10, height
  // 3 gives first 0 and last 24.
  const int64_t first = int64_t{offset} + (scanlength < 0 ? rows : 0);
  if (first < 0 || first >= rgbData->length || last < 0 || last >= rgbData->length) {
    _VM_throwNew<java::lang::ArrayIndexOutOfBoundsException>();
  }
  // The bounds are checked even for an empty size, which then draws nothing.
  if (width < 1 || height < 1 || context == nullptr) return;
  if (drawMode != 1) {
    context->drawRGB(rgbData->elements(), rgbData->length, offset, scanlength, translateX + x,
                     translateY + y, width, height, processAlpha != 0);
    return;
  }
  // Mode 1 copies the pixels from offset into a temporary surface; a null result draws nothing.
  RasterSurface* surface = RasterSurface::createFromARGB(rgbData->elements() + offset, width, height,
                                                         scanlength, processAlpha != 0);
  if (surface == nullptr) return;
  HAL_replaceBlit(context, translateX + x, translateY + y, width, height, surface, 0, 0, 0);
  // The temporary surface is freed once the replace blit has used it.
  delete surface;
}

int32_t Graphics::getDisplayColor(int32_t rgb) {
  // Without a context there is no display format, and -1 is returned.
  if (context == nullptr) return -1;
  const uint32_t value = static_cast<uint32_t>(rgb);
  // The context's own converter wins; without one the colour is packed as 565.
  return context->converter != nullptr ? context->converter(value) : rasterPack565(value);
}

void Graphics::drawScreenBuffer(HALScreen* screen) {
  if (context == nullptr || screen == nullptr || screen->surface == nullptr) return;
  // The whole buffer is blitted at the translation, untransformed.
  context->blit(translateX, translateY, screen->width, screen->height, screen->surface, 0, 0, 0);
}

}  // namespace javax::microedition::lcdui
