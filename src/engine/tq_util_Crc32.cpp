/*
 * Computes the reflected CRC-32 one byte at a time through a 256-entry table built on first use.
 */
#include "tq_util_Crc32.h"

#include <array>

namespace tq::util {

namespace {

// The table of the reflected polynomial EDB88320, built once.
const uint32_t* crcTable() {
  // The table is a function-local static, so it is built once, on the first call.
  static const auto t = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  return t.data();
}

}  // namespace

uint32_t Crc32::update(uint32_t crc, const int8_t* bytes, int32_t length) {
  const uint32_t* t = crcTable();
  for (int32_t i = 0; i < length; ++i) crc = t[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
  return crc;
}

// Starts the register at all ones and inverts the result; update alone does neither.
uint32_t Crc32::of(const int8_t* bytes, int32_t length) { return ~update(0xFFFFFFFFu, bytes, length); }

}  // namespace tq::util
