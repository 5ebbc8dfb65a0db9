// The canvas's text: its font, with forwards of the font's measuring and
// drawing operations, and the text table.
//
// The game never calls this topic (the collector marks its references; the
// game draws with a font of its own): it is kept and tested (tests/text) as
// the engine's own.
#include "java_lang_Exception.h"
#include "tq_Resources.h"
#include "tq_TqCanvas.h"
#include "tq_util_Swallow.h"

namespace tq {

using java::lang::Exception;
using java::lang::String;
using java::lang::StringBuffer;
using util::text::RichFont;

// Marks each reference held for text (the font, the decoded string table, and the raw bytes with
// their offsets) so the collector keeps whichever form of the table is current.
void TqCanvas::markText(int colour) {
  _VM_mark(richFont, colour);
  _VM_mark(textStrings, colour);
  _VM_mark(textBytes, colour);
  _VM_mark(textOffsets, colour);
}

// --- The canvas font ------------------------------------------------------

VMPtr<RichFont> TqCanvas::getRichFont() {
  // The font is made on first use, so every forward below works without any setup call.
  if (!richFont) {
    VMPtr<RichFont> made = RichFont::_VM_new();
    made->_VM_init();
    // The field is checked again after _VM_init: if it was set meanwhile, the font already stored
    // wins and the one just made is dropped.
    if (!richFont) richFont = made;
  }
  return VMPtr<RichFont>(richFont);
}

void TqCanvas::setFontGlyphs(VMPtr<VMArray<Gob>> set) { getRichFont()->setGlyphs(set); }

VMPtr<VMArray<Gob>> TqCanvas::getFontGlyphs() { return getRichFont()->getGlyphs(); }

void TqCanvas::setFontUnusedProperty(int32_t v) { getRichFont()->setUnusedProperty(v); }

int32_t TqCanvas::getFontUnusedProperty() { return getRichFont()->getUnusedProperty(); }

void TqCanvas::setSystemFont(int32_t index) { getRichFont()->setSystemFont(index); }

int32_t TqCanvas::getSystemFontIndex() { return getRichFont()->getSystemFontIndex(); }

int32_t TqCanvas::getFontBaseline() { return getRichFont()->getBaselinePosition(); }

int32_t TqCanvas::getFontHeight() { return getRichFont()->getHeight(); }

int32_t TqCanvas::charTightHeight(char16_t c) {
  VMPtr<RichFont> f = getRichFont();
  // The tight-height setting is put on the font right before each tight measurement; the width and
  // draw forwards never set it.
  f->setTightHeightOnce(1);
  return f->charHeight(c);
}

// The whole string is measured as a substring from 0 of its full length.
int32_t TqCanvas::stringTightHeight(VMPtr<String> s) { return substringTightHeight(s, 0, s->length()); }

int32_t TqCanvas::substringTightHeight(VMPtr<String> s, int32_t off, int32_t len) {
  VMPtr<RichFont> f = getRichFont();
  f->setTightHeightOnce(1);
  return f->substringHeight(s, off, len);
}

int32_t TqCanvas::stringBufferTightHeight(VMPtr<StringBuffer> sb) {
  VMPtr<RichFont> f = getRichFont();
  f->setTightHeightOnce(1);
  return f->stringBufferHeight(sb);
}

int32_t TqCanvas::charsTightHeight(VMPtr<VMArray<char16_t>> ch, int32_t off, int32_t len) {
  VMPtr<RichFont> f = getRichFont();
  f->setTightHeightOnce(1);
  return f->charsHeight(ch, off, len);
}

int32_t TqCanvas::stringBufferWidth(VMPtr<StringBuffer> sb) { return getRichFont()->stringBufferWidth(sb); }

int32_t TqCanvas::stringWidth(VMPtr<String> s) { return substringWidth(s, 0, s->length()); }

int32_t TqCanvas::substringWidth(VMPtr<String> s, int32_t off, int32_t len) {
  return getRichFont()->substringWidth(s, off, len);
}

int32_t TqCanvas::charWidth(char16_t c) { return getRichFont()->charWidth(c); }

int32_t TqCanvas::charsWidth(VMPtr<VMArray<char16_t>> ch, int32_t off, int32_t len) {
  return getRichFont()->charsWidth(ch, off, len);
}

// The code is cut to 16 bits, so 65601 asks for glyph 65.
VMPtr<Gob> TqCanvas::getGlyph(int32_t code) { return getRichFont()->getGlyph(static_cast<char16_t>(code)); }

void TqCanvas::getStringBounds(VMPtr<String> s, int32_t x, int32_t y, VMPtr<VMArray<int32_t>> box, int32_t anchor) {
  getRichFont()->getStringBounds(s, x, y, box, anchor);
}

void TqCanvas::getStringBufferBounds(VMPtr<StringBuffer> sb, int32_t x, int32_t y, VMPtr<VMArray<int32_t>> box,
                                     int32_t anchor) {
  getRichFont()->getStringBufferBounds(sb, x, y, box, anchor);
}

void TqCanvas::drawString(VMPtr<Graphics> g, VMPtr<String> s, int32_t x, int32_t y, int32_t anchor) {
  getRichFont()->drawString(g, s, x, y, anchor);
}

void TqCanvas::drawSubstring(VMPtr<Graphics> g, VMPtr<String> s, int32_t off, int32_t len, int32_t x, int32_t y,
                             int32_t anchor) {
  getRichFont()->drawSubstring(g, s, off, len, x, y, anchor);
}

void TqCanvas::drawStringBuffer(VMPtr<Graphics> g, VMPtr<StringBuffer> sb, int32_t x, int32_t y, int32_t anchor) {
  getRichFont()->drawStringBuffer(g, sb, x, y, anchor);
}

void TqCanvas::drawChar(VMPtr<Graphics> g, char16_t c, int32_t x, int32_t y, int32_t anchor) {
  getRichFont()->drawChar(g, c, x, y, anchor);
}

void TqCanvas::drawChars(VMPtr<Graphics> g, VMPtr<VMArray<char16_t>> ch, int32_t off, int32_t len, int32_t x,
                         int32_t y, int32_t anchor) {
  getRichFont()->drawChars(g, ch, off, len, x, y, anchor);
}

void TqCanvas::drawNumber(VMPtr<Graphics> g, int32_t value, int32_t minDigits, int32_t x, int32_t y,
                          int32_t anchor) {
  getRichFont()->drawNumber(g, value, minDigits, x, y, anchor);
}

// --- The text table ---------------------------------------------------------

void TqCanvas::loadTexts(int32_t resourceId) {
  // All three fields are cleared first, so a failed or skipped load never leaves a mix of an old
  // and a new table; -1 leaves the table empty.
  textStrings = nullptr;
  textBytes = nullptr;
  textOffsets = nullptr;
  if (resourceId == -1) return;
  util::swallow<Exception>("a cut table keeps the texts read before the cut", util::Report::kSilent, [&] {
    VMPtr<java::io::DataInputStream> in = Resources::getStream(resourceId);
    const int32_t size = Resources::getSize(resourceId);
    // The count is a signed 16-bit value, and a negative count is read as zero texts.
    int32_t n = in->readShort();
    if (n < 0) n = 0;
    // There is one offset more than texts: entry i + 1 is where text i ends.
    VMPtr<VMArray<char16_t>> offsets = VMArray<char16_t>::create(n + 1);
    textOffsets = offsets;
    // The pool is the resource minus the count and one 2-byte length per text: 100 bytes holding 3
    // texts leave 100 - 2 * 4 = 92.
    const int32_t poolSize = size - 2 * (n + 1);
    VMPtr<VMArray<int8_t>> bytes = VMArray<int8_t>::create(poolSize > 0 ? poolSize : 0);
    textBytes = bytes;
    int32_t offset = 0;
    for (int32_t i = 0; i < n; ++i) {
      // Offsets are kept as 16-bit chars, so they run 0..65535.
      offsets->at(i) = static_cast<char16_t>(offset);
      const int32_t len = in->readShort();
      // A text of length 0 or less reads no bytes and keeps the offset, so it decodes to an empty
      // string.
      if (len <= 0) continue;
      in->readFully(bytes, offset, len);
      // The offset wraps at 16 bits to match the char offsets it is stored in.
      offset = (offset + len) & 0xFFFF;
    }
    offsets->at(n) = static_cast<char16_t>(offset);
  });
  // Runs after a cut too: offset entries never written stay 0, so each text from the cut on gets a
  // length of 0 or less and decodes to an empty string.
  decodeTexts();
}

VMPtr<String> TqCanvas::getText(int32_t index) {
  VMPtr<VMArray<String>> strings = textStrings;
  // Once the table is decoded, each text is read from the string array.
  if (strings) return strings->get(index);
  VMPtr<String> text;
  util::swallow<Exception>("a text that cannot be decoded reads as null", util::Report::kSilent, [&] {
    VMPtr<VMArray<char16_t>> offsets = textOffsets;
    const int32_t start = offsets->at(index);
    // The byte length is the next offset minus this one.
    text = decodeUtf8(textBytes, start, offsets->at(index + 1) - start);
  });
  return text;
}

void TqCanvas::decodeTexts() {
  if (!textBytes || !textOffsets) return;
  // One text fewer than offsets, because of the closing entry.
  const int32_t n = VMPtr<VMArray<char16_t>>(textOffsets)->length - 1;
  VMPtr<VMArray<String>> strings = VMArray<String>::create(n);
  for (int32_t i = 0; i < n; ++i) strings->set(i, getText(i));
  // Set only after the loop: getText reads the raw bytes only while textStrings is null, so
  // setting it earlier would make every getText call above return from the new, still empty array.
  textStrings = strings;
  // The raw bytes and offsets are dropped once every text is a string.
  textBytes = nullptr;
  textOffsets = nullptr;
}

VMPtr<String> TqCanvas::decodeUtf8(VMPtr<VMArray<int8_t>> b, int32_t offset, int32_t length) {
  // Each char takes at least one byte, so the byte length is enough room.
  VMPtr<VMArray<char16_t>> chars = VMArray<char16_t>::create(length > 0 ? length : 0);
  int32_t filled = 0;
  for (int32_t i = 0; i < length;) {
    const int32_t lead = b->at(offset + i) & 0xFF;
    // Only 1- to 3-byte sequences decode; a stray continuation byte (0x80..0xBF) or a lead of 0xF0
    // and up starts none, so a 4-byte sequence vanishes byte by byte.
    const int32_t n = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 0;
    if (n == 0) {  // starts no sequence: skipped
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text ends the decoding.
    if (i + n > length) break;
    int32_t c = n == 1 ? lead : n == 2 ? lead & 0x1F : lead & 0x0F;
    // Continuation bytes give their low 6 bits: E2 82 AC builds 0x02, then 0x82, then 0x20AC.
    for (int32_t k = 1; k < n; ++k) c = c << 6 | (b->at(offset + i + k) & 0x3F);
    chars->at(filled++) = static_cast<char16_t>(c);
    i += n;
  }
  return String::_VM_new()->_VM_init(chars, 0, filled);
}

}  // namespace tq
