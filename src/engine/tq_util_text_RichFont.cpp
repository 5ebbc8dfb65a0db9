/*
 * Measures and draws text in one of two modes. One mode uses a bitmap glyph set: an array of Gobs
 * sorted by character code, whose first seven entries also carry metrics. The other uses a MIDP
 * system Font picked from six face, style and size codes. Each String, StringBuffer and char entry
 * point copies its characters into one shared static buffer and hands it to the matching
 * char-array method, so the buffer's contents last only until the next call. Lookups try glyphMap,
 * filled by addGlyph, before a binary search of the set. Alignment follows the MIDP anchor bits,
 * with the line top as the drawing origin.
 */
#include "tq_util_text_RichFont.h"

#include "VMJava.h"
#include "tq_GobAlphaImage.h"
#include "tq_TqCanvas.h"

VM_REGISTER_CLASS(tq::util::text::RichFont, "tq.util.text.RichFont", "java.lang.Object",
                  VM_INSTANTIABLE | VM_HAS_CLINIT);

namespace tq::util::text {

using javax::microedition::lcdui::Font;

VMStatic<VMArray<int8_t>> RichFont::fontTable;
VMStatic<VMArray<char16_t>> RichFont::charBuffer;
VMStatic<java::lang::StringBuffer> RichFont::numberBuffer;

namespace {

constexpr int32_t kHcenter = 1;
constexpr int32_t kRight = 8;
constexpr int32_t kBottom = 32;
constexpr int32_t kBaseline = 64;
constexpr int32_t kTopLeft = 20;

// Metric slots of the first seven glyphs.
enum Metric { kHeight, kBaselineMetric, kMissingAdvance, kMarker, kLineHeight, kExtraSpacing, kAnchorRule };
// The marker slot value of a set whose glyphs still hold their stored form; prepare sets it to 0.
constexpr int32_t kUnprepared = 255;

// Face, style and size of the six system fonts: small, medium and large,
// plain then bold.
constexpr int8_t kFontCodes[6] = {8, 0, 16, 9, 1, 17};

// A glyph is a Gob read in font terms: boxX holds the character code
// (once the set is prepared), boxWidth the advance, and boxHeight, on the
// first seven glyphs, a metric slot.
int32_t codeOf(const VMPtr<Gob>& glyph) { return glyph->boxX & 0xFFFF; }
void setCode(const VMPtr<Gob>& glyph, int16_t code) { glyph->boxX = code; }
int32_t advanceOf(const VMPtr<Gob>& glyph) { return glyph->boxWidth; }
int32_t metricOf(const VMPtr<Gob>& glyph) { return glyph->boxHeight; }
void setMetric(const VMPtr<Gob>& glyph, int16_t value) { glyph->boxHeight = value; }

}  // namespace

void RichFont::_VM_clinit() {
  VMPtr<VMArray<int8_t>> table = VMArray<int8_t>::create(6);
  for (int32_t i = 0; i < 6; ++i) table->at(i) = kFontCodes[i];
  fontTable = table;
}

VMPtr<RichFont> RichFont::_VM_init() {
  Base::_VM_init();
  font = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
  // Matches the medium plain font just made, so a later setSystemFont(1) keeps that font.
  systemFontIndex = 1;
  return VMPtr<RichFont>(this);
}

VMPtr<RichFont> RichFont::_VM_init(VMPtr<RichFont> other) {
  _VM_init();
  // A system-font source passes on its font index and, if set, its colour. A glyph source passes
  // on its set and its unused property instead.
  if (!other->hasGlyphs()) {
    setSystemFont(other->systemFontIndex);
    if (other->colorSet) setColor(other->color);
  } else {
    setGlyphs(other->getGlyphs());
    setUnusedProperty(other->getUnusedProperty());
  }
  return VMPtr<RichFont>(this);
}

void RichFont::_VM_markReferences(int colour) {
  _VM_mark(glyphs, colour);
  _VM_mark(glyphMap, colour);
  _VM_mark(font, colour);
  Base::_VM_markReferences(colour);
}

// --- The shared char buffer ---------------------------------------------

VMPtr<VMArray<char16_t>> RichFont::ensureCharBuffer(int32_t n) {
  _VM_clinitCheck();
  VMPtr<Chars> buffer = charBuffer;
  // The buffer grows and never shrinks: a longer request replaces the shared buffer, and arrays
  // handed out earlier are left behind.
  if (!buffer || buffer->length < n) {
    buffer = Chars::create(n);
    charBuffer = buffer;
  }
  return buffer;
}

VMPtr<VMArray<char16_t>> RichFont::copyToCharBuffer(VMPtr<String> s, int32_t off, int32_t len) {
  VMPtr<Chars> buffer = ensureCharBuffer(len);
  // Characters land at 0 .. len - 1, which is why callers then pass offset 0.
  s->getChars(off, off + len, buffer, 0);
  return buffer;
}

VMPtr<VMArray<char16_t>> RichFont::copyToCharBuffer(VMPtr<StringBuffer> sb, int32_t off, int32_t len) {
  VMPtr<Chars> buffer = ensureCharBuffer(len);
  sb->getChars(off, off + len, buffer, 0);
  return buffer;
}

VMPtr<VMArray<char16_t>> RichFont::copyToCharBuffer(char16_t c) {
  VMPtr<Chars> buffer = ensureCharBuffer(1);
  buffer->at(0) = c;
  return buffer;
}

// --- Mode and glyphs ------------------------------------------------------

void RichFont::setGlyphs(VMPtr<Gobs> set) {
  glyphs = set;
  // A set is prepared only while its marker reads 255, so a set handed to several fonts is
  // converted once.
  if (set && metricOf(set->get(kMarker)) == kUnprepared) prepare(set);
}

void RichFont::prepare(VMPtr<Gobs> set) {
  setMetric(set->get(kMarker), 0);
  int16_t code = 0;
  for (int32_t i = 0; i < set->length; ++i) {
    // As stored: x and y the code's step, boxX and boxY the ink offsets.
    VMPtr<Gob> glyph = set->get(i);
    // Codes accumulate: steps (0, 65) then (0, 1) give codes 65 and 66. codeOf reads the int16 sum
    // back masked to 0 .. 65535, and the binary search in getGlyph needs these codes ascending.
    code = static_cast<int16_t>(code + glyph->x * 256 + (glyph->y & 0xFF));
    // The ink offsets move into x and y, which frees boxX for the code.
    glyph->x = glyph->boxX;
    glyph->y = glyph->boxY;
    setCode(glyph, code);
  }
}

void RichFont::setSystemFont(int32_t index) {
  _VM_clinitCheck();
  glyphs = nullptr;
  // The glyphs are dropped even when the index is unchanged.
  if (index == systemFontIndex) return;
  systemFontIndex = index;
  const int32_t code = VMPtr<VMArray<int8_t>>(fontTable)->at(index);
  const int32_t face = code & 0x60;
  // The code's bits split as face 0x60, style 0x07 and size 0x18: code 9 gives face 0, style 1,
  // size 8.
  VMPtr<Font> f = Font::getFont(face, code & 0x07, code & 0x18);
  // When the first request returns null, the other faces are tried in this order, skipping the one
  // already asked for. font may still end up null.
  for (int32_t other : {Font::FACE_SYSTEM, Font::FACE_MONOSPACE, Font::FACE_PROPORTIONAL}) {
    if (f) break;
    if (other != face) f = Font::getFont(other, code & 0x07, code & 0x18);
  }
  font = f;
}

VMPtr<Gob> RichFont::getGlyph(char16_t c) {
  VMPtr<Gobs> set = glyphs;
  if (!set) return VMPtr<Gob>();
  VMPtr<IntHashtable> map = glyphMap;
  if (map) {
    VMPtr<java::lang::Object> mapped = map->get(c);
    // Only a Gob mapping is used; a null or other value falls through to the search of the set.
    if (auto* glyph = dynamic_cast<Gob*>(mapped.get())) return VMPtr<Gob>(glyph);
  }
  int32_t lo = 0;
  int32_t hi = set->length - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) >> 1;
    VMPtr<Gob> glyph = set->get(mid);
    const int32_t code = codeOf(glyph);
    if (code < c) {
      lo = mid + 1;
    } else if (code > c) {
      hi = mid - 1;
    } else {
      return glyph;
    }
  }
  return VMPtr<Gob>();
}

void RichFont::addGlyph(int32_t code, VMPtr<Gob> glyph) {
  if (!glyphMap) {
    VMPtr<IntHashtable> map = IntHashtable::_VM_new();
    glyphMap = map->_VM_init(128);
  }
  VMPtr<IntHashtable>(glyphMap)->put(code, glyph);
}

void RichFont::setAlpha(int32_t alpha) {
  VMPtr<Gobs> set = glyphs;
  // Glyph 0's alpha stands for the whole set.
  if (!set || set->get(0)->getAlpha() == alpha) return;
  for (int32_t i = 0; i < set->length; ++i) {
    VMPtr<Gob> glyph = set->get(i);
    // Writes into the set array itself, so every font sharing that array sees the replacement.
    if (glyph->isAlphaImage() == 0) set->set(i, glyph->toGob());
  }
  for (int32_t i = 0; i < set->length; ++i) set->get(i)->setAlpha(alpha);
}

int32_t RichFont::getAlpha() {
  VMPtr<Gobs> set = glyphs;
  return set ? set->get(0)->getAlpha() : 255;
}

void RichFont::setColor(int32_t rgb) {
  // Only the low 24 bits are kept; the alpha bits of rgb are dropped.
  color = rgb & 0x00FFFFFF;
  colorSet = 1;
}

// --- Metrics ----------------------------------------------------------------

int32_t RichFont::metric(int32_t i) { return metricOf(VMPtr<Gobs>(glyphs)->get(i)); }

// True only with glyphs and a nonzero anchor-rule slot. In that case alignment uses the sum of the
// advances rather than the ink width.
uint8_t RichFont::alignsByAdvance() { return hasGlyphs() && metric(kAnchorRule) != 0; }

int32_t RichFont::getHeight() {
  if (hasGlyphs()) return metric(kHeight);
  return font ? VMPtr<Font>(font)->getHeight() : 0;
}

int32_t RichFont::getBaselinePosition() {
  if (hasGlyphs()) return metric(kBaselineMetric);
  return font ? VMPtr<Font>(font)->getBaselinePosition() : 0;
}

int32_t RichFont::getLineHeight() {
  if (hasGlyphs()) return metric(kLineHeight);
  // Without glyphs the line height is the font height, or 0 without a font.
  return font ? getHeight() : 0;
}

int32_t RichFont::getExtraSpacing() { return hasGlyphs() ? metric(kExtraSpacing) : 0; }

int32_t RichFont::getCharAscent(char16_t c) {
  VMPtr<Gob> glyph = getGlyph(c);
  // After prepare, y is the glyph's ink offset below the line top: baseline 10 and y 3 give ascent
  // 7.
  return glyph ? getBaselinePosition() - glyph->y : 0;
}

int32_t RichFont::getCharDescent(char16_t c) {
  VMPtr<Gob> glyph = getGlyph(c);
  if (!glyph) return 0;
  // Height 9 with ascent 7 leaves 2 below the baseline; ink that ends above the baseline gives 0.
  const int32_t below = glyph->height - (getBaselinePosition() - glyph->y);
  return below > 0 ? below : 0;
}

// --- Ink measurements ---------------------------------------------------------

int32_t RichFont::leftBearing(VMPtr<Chars> ch, int32_t off) {
  if (!hasGlyphs() || off >= ch->length) return 0;
  VMPtr<Gob> glyph = getGlyph(ch->at(off));
  // The first character's ink offset; 0 when it has no glyph or off is past the array.
  return glyph ? glyph->x : 0;
}

int32_t RichFont::inkWidth(VMPtr<Chars> ch, int32_t off, int32_t len, int32_t bearing) {
  if (!hasGlyphs()) return charsWidth(ch, off, len);
  const int32_t missing = metric(kMissingAdvance);
  int32_t pen = 0;
  int32_t right = 0;
  for (int32_t i = off; i < off + len; ++i) {
    VMPtr<Gob> glyph = getGlyph(ch->at(i));
    if (!glyph) {
      pen += missing;
      continue;
    }
    // Keeps the right edge of the last glyph drawn, not the widest one. An advance of 6, then a
    // glyph at x 0 with width 5, gives 11.
    right = pen + glyph->x + glyph->width;
    pen += advanceOf(glyph);
  }
  // A negative bearing widens the box by the ink that starts left of the origin.
  return bearing < 0 ? right - bearing : right;
}

int32_t RichFont::inkTop(VMPtr<Chars> ch, int32_t off, int32_t len) {
  if (!hasGlyphs()) return 0;
  bool any = false;
  int32_t top = 0;
  for (int32_t i = off; i < off + len; ++i) {
    VMPtr<Gob> glyph = getGlyph(ch->at(i));
    if (glyph && (!any || glyph->y < top)) top = glyph->y;
    // Characters without a glyph leave top alone; when no character has one, top stays 0.
    any = any || glyph;
  }
  return top;
}

int32_t RichFont::inkHeight(VMPtr<Chars> ch, int32_t off, int32_t len, int32_t top) {
  if (!hasGlyphs()) return font ? VMPtr<Font>(font)->getHeight() : 0;
  // The lowest ink of the glyphs there are, even when it lies above the
  // line top; 0 when no character has a glyph.
  bool inked = false;
  int32_t bottom = 0;
  for (int32_t i = off; i < off + len; ++i) {
    VMPtr<Gob> glyph = getGlyph(ch->at(i));
    if (!glyph) continue;
    const int32_t end = glyph->y + glyph->height;
    if (!inked || end > bottom) bottom = end;
    inked = true;
  }
  // Glyphs at y 2 and 4 with heights 8 and 5, and top 2, give 10 - 2 = 8.
  return bottom - top;
}

// --- Heights ------------------------------------------------------------------

int32_t RichFont::charsHeight(VMPtr<Chars> ch, int32_t off, int32_t len) {
  int32_t top = 0;
  // A one-shot flag: the next height measured starts at the ink top instead of the line top, and
  // the flag then clears.
  if (tightHeightOnce) {
    tightHeightOnce = 0;
    top = inkTop(ch, off, len);
  }
  return inkHeight(ch, off, len, top);
}

int32_t RichFont::substringHeight(VMPtr<String> s, int32_t off, int32_t len) {
  return charsHeight(copyToCharBuffer(s, off, len), 0, len);
}

int32_t RichFont::stringHeight(VMPtr<String> s) { return substringHeight(s, 0, s->length()); }

int32_t RichFont::charHeight(char16_t c) { return charsHeight(copyToCharBuffer(c), 0, 1); }

int32_t RichFont::stringBufferHeight(VMPtr<StringBuffer> sb) {
  const int32_t len = sb->length();
  return charsHeight(copyToCharBuffer(sb, 0, len), 0, len);
}

// --- Widths -------------------------------------------------------------------

int32_t RichFont::charsWidth(VMPtr<Chars> ch, int32_t off, int32_t len) {
  if (!hasGlyphs()) {
    // Zero length skips the font call, and no font measures as 0.
    if (len == 0 || !font) return 0;
    return VMPtr<Font>(font)->charsWidth(ch, off, len);
  }
  const int32_t missing = metric(kMissingAdvance);
  int32_t width = 0;
  for (int32_t i = off; i < off + len; ++i) {
    VMPtr<Gob> glyph = getGlyph(ch->at(i));
    // A character without a glyph advances by the missing-advance metric.
    width += glyph ? advanceOf(glyph) : missing;
  }
  return width;
}

int32_t RichFont::stringBufferWidth(VMPtr<StringBuffer> sb) {
  const int32_t len = sb->length();
  return charsWidth(copyToCharBuffer(sb, 0, len), 0, len);
}

int32_t RichFont::substringWidth(VMPtr<String> s, int32_t off, int32_t len) {
  return charsWidth(copyToCharBuffer(s, off, len), 0, len);
}

int32_t RichFont::charWidth(char16_t c) { return charsWidth(copyToCharBuffer(c), 0, 1); }

int32_t RichFont::stringWidth(VMPtr<String> s) { return substringWidth(s, 0, s->length()); }

// --- Bounds -------------------------------------------------------------------

int32_t RichFont::lineTop(int32_t y, int32_t anchor) {
  // The baseline bit wins over the bottom bit; otherwise y is already the line top.
  if ((anchor & kBaseline) != 0) return y - getBaselinePosition();
  if ((anchor & kBottom) != 0) return y - getHeight();
  return y;
}

void RichFont::getCharsBounds(VMPtr<Chars> ch, int32_t off, int32_t len, int32_t x, int32_t y, VMPtr<Ints> box,
                              int32_t anchor) {
  const int32_t b = leftBearing(ch, off);
  const int32_t w = inkWidth(ch, off, len, b);
  const int32_t t = inkTop(ch, off, len);
  const int32_t h = inkHeight(ch, off, len, t);
  int32_t bx = x + b;
  // The ink top is added before the anchor adjusts the line: baseline 10, y 50 and t 2 give 42.
  const int32_t by = lineTop(y + t, anchor);
  // Shifts by w >> 1 for HCENTER and by w >> 0 = w for RIGHT; when both bits are set, HCENTER
  // wins. A width of 11, centred, moves 5.
  if ((anchor & (kHcenter | kRight)) != 0) bx -= w >> (anchor & kHcenter);
  box->at(0) = bx;
  box->at(1) = by;
  box->at(2) = w;
  box->at(3) = h;
}

void RichFont::getStringBounds(VMPtr<String> s, int32_t x, int32_t y, VMPtr<Ints> box, int32_t anchor) {
  getSubstringBounds(s, 0, s->length(), x, y, box, anchor);
}

void RichFont::getSubstringBounds(VMPtr<String> s, int32_t off, int32_t len, int32_t x, int32_t y, VMPtr<Ints> box,
                                  int32_t anchor) {
  getCharsBounds(copyToCharBuffer(s, off, len), 0, len, x, y, box, anchor);
}

void RichFont::getStringBufferBounds(VMPtr<StringBuffer> sb, int32_t x, int32_t y, VMPtr<Ints> box,
                                     int32_t anchor) {
  const int32_t len = sb->length();
  getCharsBounds(copyToCharBuffer(sb, 0, len), 0, len, x, y, box, anchor);
}

void RichFont::getCharBounds(char16_t c, int32_t x, int32_t y, VMPtr<Ints> box, int32_t anchor) {
  getCharsBounds(copyToCharBuffer(c), 0, 1, x, y, box, anchor);
}

// --- Drawing ------------------------------------------------------------------

void RichFont::drawChars(VMPtr<Graphics> g, VMPtr<Chars> ch, int32_t off, int32_t len, int32_t x, int32_t y,
                         int32_t anchor) {
  y = lineTop(y, anchor);
  if ((anchor & (kHcenter | kRight)) != 0) {
    const int32_t b = leftBearing(ch, off);
    // Right or centre alignment uses the sum of the advances when alignsByAdvance holds, and the
    // ink width otherwise.
    const int32_t w = alignsByAdvance() ? charsWidth(ch, off, len) : inkWidth(ch, off, len, b);
    x -= w >> (anchor & kHcenter);
  }
  if (hasGlyphs()) {
    drawGlyphs(g, ch, off, len, x, y);
  } else {
    drawSystem(g, ch, off, len, x, y);
  }
}

void RichFont::drawGlyphs(VMPtr<Graphics> g, VMPtr<Chars> ch, int32_t off, int32_t len, int32_t x, int32_t y) {
  const int32_t missing = metric(kMissingAdvance);
  for (int32_t i = off; i < off + len; ++i) {
    VMPtr<Gob> glyph = getGlyph(ch->at(i));
    if (!glyph) {
      x += missing;
      continue;
    }
    // Each glyph is painted at the pen position, with y at the line top.
    glyph->paint(g, x, y, 0);
    x += advanceOf(glyph);
  }
}

void RichFont::drawSystem(VMPtr<Graphics> g, VMPtr<Chars> ch, int32_t off, int32_t len, int32_t x, int32_t y) {
  VMPtr<Font> f = font;
  if (len == 0 || !f) return;
  // The font is set only when another Font object is current, compared by identity.
  if (g->getFont().get() != f.get()) g->setFont(f);
  const int32_t saved = colorSet ? g->getColor() & 0x00FFFFFF : 0;
  // The colour is swapped only when one was set and it differs; the saved colour is put back after
  // drawing.
  const bool swap = colorSet && saved != color;
  if (swap) g->setColor(color);
  // Drawn top-left, since y is already the line top and x is already aligned.
  g->drawChars(ch, off, len, x, y, kTopLeft);
  if (swap) g->setColor(saved);
}

void RichFont::drawString(VMPtr<Graphics> g, VMPtr<String> s, int32_t x, int32_t y, int32_t anchor) {
  drawSubstring(g, s, 0, s->length(), x, y, anchor);
}

void RichFont::drawStringBuffer(VMPtr<Graphics> g, VMPtr<StringBuffer> sb, int32_t x, int32_t y, int32_t anchor) {
  const int32_t len = sb->length();
  drawChars(g, copyToCharBuffer(sb, 0, len), 0, len, x, y, anchor);
}

void RichFont::drawSubstring(VMPtr<Graphics> g, VMPtr<String> s, int32_t off, int32_t len, int32_t x, int32_t y,
                             int32_t anchor) {
  drawChars(g, copyToCharBuffer(s, off, len), 0, len, x, y, anchor);
}

void RichFont::drawChar(VMPtr<Graphics> g, char16_t c, int32_t x, int32_t y, int32_t anchor) {
  drawChars(g, copyToCharBuffer(c), 0, 1, x, y, anchor);
}

void RichFont::drawNumber(VMPtr<Graphics> g, int32_t value, int32_t minDigits, int32_t x, int32_t y,
                          int32_t anchor) {
  _VM_clinitCheck();
  VMPtr<StringBuffer> sb = numberBuffer;
  // The static buffer is reused and emptied on each call; it is created with capacity 8 on first
  // use.
  if (sb) {
    sb->setLength(0);
  } else {
    VMPtr<StringBuffer> made = StringBuffer::_VM_new();
    sb = made->_VM_init(8);
    numberBuffer = sb;
  }
  TqCanvas::insertNumber(sb, value, minDigits, 0);
  // Drawing goes through the shared char buffer, like any other StringBuffer.
  drawStringBuffer(g, sb, x, y, anchor);
}

}  // namespace tq::util::text
