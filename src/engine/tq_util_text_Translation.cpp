/*
 * Holds a language's text table: a byte pool with one offset per entry, read from a stream, from
 * which entries are decoded into a StringBuffer on request. readTable fills the offsets and the
 * pool, offset and byteLength locate an entry, and decodeUtf8 turns its bytes into characters. The
 * text getters all go through insertText, which uses the decoded strings once decodeAll has built
 * them and otherwise decodes from the pool. getString reuses one static buffer for short entries.
 */
#include "tq_util_text_Translation.h"

#include "java_lang_Exception.h"
#include "tq_util_Swallow.h"

VM_REGISTER_CLASS(tq::util::text::Translation, "tq.util.text.Translation", "java.lang.Object", 0);

namespace tq::util::text {

using java::lang::Exception;

VMStatic<java::lang::StringBuffer> Translation::sharedBuffer;

namespace {

// Bytes a sequence takes by the high nibble of its lead byte.
constexpr int8_t kSequenceLength[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 1};

// Builds one character from n bytes using the two- and three-byte patterns; e.g. 0xC3 0xA9 with n
// 2 gives (0x03 << 6) | 0x29 = 0xE9. A one-byte lead of 0x80 or more yields U+0000.
char16_t decodeOne(const int8_t* p, int32_t n) {
  const int32_t b = p[0] & 0xFF;
  if (b < 0x80) return static_cast<char16_t>(b);
  if (n == 2) return static_cast<char16_t>((b & 0x1F) << 6 | (p[1] & 0x3F));
  if (n == 3) return static_cast<char16_t>((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
  return u'\0';
}

}  // namespace

VMPtr<Translation> Translation::_VM_init(VMPtr<java::io::DataInputStream> in, int32_t size) {
  Base::_VM_init();
  swallow<Exception>("a cut table keeps what was read before the cut", Report::kSilent, [&] { readTable(in, size); });
  return VMPtr<Translation>(this);
}

void Translation::readTable(VMPtr<java::io::DataInputStream> in, int32_t size) {
  const int32_t n = in->readChar();
  // A table of at most 65535 bytes keeps every offset within a char16_t, so the narrow array
  // serves; only one of offsets16 and offsets32 is set, which setOffset and offset test.
  if (size > 65535) {
    offsets32 = VMArray<int32_t>::create(n + 1);
  } else {
    offsets16 = VMArray<char16_t>::create(n + 1);
  }
  data = Bytes::create(size - 2 * (n + 1));
  count = n;
  VMPtr<Bytes> pool = data;
  int32_t pos = 0;
  for (int32_t i = 0; i < n; ++i) {
    setOffset(i, pos);
    const int32_t len = in->readShort();
    // An entry of zero or negative length reads no bytes, so the next entry's offset equals its
    // own and its byteLength is 0.
    if (len <= 0) continue;
    in->readFully(pool, pos, len);
    pos += len;
  }
  // The end sentinel lets byteLength(n - 1) subtract like any other entry.
  setOffset(n, pos);
}

void Translation::setOffset(int32_t i, int32_t value) {
  if (offsets16) {
    VMPtr<VMArray<char16_t>>(offsets16)->at(i) = static_cast<char16_t>(value);
  } else {
    VMPtr<VMArray<int32_t>>(offsets32)->at(i) = value;
  }
}

int32_t Translation::offset(int32_t i) {
  if (offsets16) return VMPtr<VMArray<char16_t>>(offsets16)->at(i);
  return VMPtr<VMArray<int32_t>>(offsets32)->at(i);
}

int32_t Translation::byteLength(int32_t i) { return offset(i + 1) - offset(i); }

void Translation::_VM_markReferences(int colour) {
  _VM_mark(offsets16, colour);
  _VM_mark(data, colour);
  _VM_mark(strings, colour);
  _VM_mark(offsets32, colour);
  Base::_VM_markReferences(colour);
}

void Translation::decodeUtf8(VMPtr<Bytes> bytes, int32_t off, int32_t len, VMPtr<StringBuffer> sb, int32_t pos) {
  for (int32_t i = 0; i < len;) {
    const int32_t at = off + i;
    const int32_t n = kSequenceLength[(bytes->at(at) & 0xFF) >> 4];
    if (at + n > bytes->length) return;  // cut off by the end of the pool
    sb->insert(pos++, decodeOne(bytes->elements() + at, n));
    i += n;
  }
}

VMPtr<java::lang::StringBuffer> Translation::insertText(int32_t id, VMPtr<StringBuffer> sb, int32_t pos) {
  VMPtr<VMArray<String>> decoded = strings;
  if (decoded) {
    sb->insert(pos, decoded->get(id));
    return sb;
  }
  swallow<Exception>("sb keeps the characters inserted before the failure", Report::kSilent,
                     [&] { decodeUtf8(data, offset(id), byteLength(id), sb, pos); });
  return sb;
}

VMPtr<java::lang::StringBuffer> Translation::appendText(int32_t id, VMPtr<StringBuffer> sb) {
  return insertText(id, sb, sb->length());
}

VMPtr<java::lang::StringBuffer> Translation::getText(int32_t id, VMPtr<StringBuffer> sb) {
  sb->setLength(0);
  return insertText(id, sb, 0);
}

VMPtr<java::lang::String> Translation::getString(int32_t id) {
  VMPtr<VMArray<String>> decoded = strings;
  if (decoded) return decoded->get(id);
  const int32_t len = byteLength(id);
  VMPtr<StringBuffer> sb;
  if (len > kSharedLimit) {
    sb = StringBuffer::_VM_new();
    sb->_VM_init(len);
  } else {
    // The class's static initialiser must run before sharedBuffer is read. Entries up to
    // kSharedLimit bytes reuse this one buffer, which getText clears first; only the String made
    // from it is returned.
    _VM_clinitCheck();
    if (!sharedBuffer) {
      VMPtr<StringBuffer> made = StringBuffer::_VM_new();
      sharedBuffer = made->_VM_init();
    }
    sb = sharedBuffer;
  }
  return getText(id, sb)->toString();
}

void Translation::decodeAll() {
  if (strings || !data) return;
  VMPtr<VMArray<String>> decoded = VMArray<String>::create(count);
  for (int32_t id = count - 1; id >= 0; --id) {
    const int32_t len = byteLength(id);
    VMPtr<StringBuffer> sb = StringBuffer::_VM_new();
    sb->_VM_init(len > 0 ? len : 0);
    decoded->set(id, getText(id, sb)->toString());
  }
  // strings is set only after the loop, because insertText decodes from the pool only while
  // strings is null; the pool and offsets are dropped afterwards.
  strings = decoded;
  data = nullptr;
  offsets16 = nullptr;
  offsets32 = nullptr;
}

}  // namespace tq::util::text
