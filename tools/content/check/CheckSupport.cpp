/*
 * Helpers for the content checks: readable text for Java throwables, UTF-16 copies of Java
 * strings, byte-count phrases and RawReader. RawReader keeps a cursor and a cut flag that, once
 * set by a read past the end, stays set, so every later read gives 0 and left() gives 0. A caller
 * can therefore read a whole record and test cut() once.
 */
#include "CheckSupport.h"

#include "VMRef.h"
#include "java_lang_String.h"

namespace content::check {

std::string describe(java::lang::Throwable* thrown) {
  VMPtr<java::lang::Throwable> t(thrown);
  VMPtr<java::lang::String> s = t->toString();
  std::string out;
  if (!s) return "an exception";
  for (int32_t i = 0; i < s->count; ++i) {
    const char16_t c = s->_VM_chars()[i];
    // Only printable ASCII is kept, so a character such as U+00E9 comes out as '?'.
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  return out;
}

std::string bytesAfter(long long n, const std::string& what) {
  return std::to_string(n) + (n == 1 ? " byte follows " : " bytes follow ") + what;
}

uint32_t RawReader::u8() {
  if (cut_ || at_ >= bytes_.size()) {
    cut_ = true;
    return 0;
  }
  return bytes_[at_++];
}

uint32_t RawReader::u16() {
  const uint32_t high = u8();
  // The high byte is read into its own variable first because the order of two u8() calls inside
  // one expression is unspecified.
  return high << 8 | u8();
}

uint32_t RawReader::compactUnsigned() {
  const uint32_t first = u8();
  return first == 255 ? u16() : first;
}

int32_t RawReader::compactSigned() {
  const int32_t first = static_cast<int8_t>(u8());
  return first == -128 ? s16() : first;
}

void RawReader::skip(size_t n) {
  // The count is compared with the bytes left rather than adding it to at_, which could overflow.
  if (cut_ || n > bytes_.size() - at_) {
    cut_ = true;
    return;
  }
  at_ += n;
}

std::u16string utf16Of(const VMPtr<java::lang::String>& s) {
  std::u16string out;
  if (!s) return out;
  for (int32_t k = 0; k < s->length(); ++k) out += s->charAt(k);
  return out;
}

}  // namespace content::check
