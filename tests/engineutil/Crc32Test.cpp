// The engine's CRC-32, whose values the records' trailers store: the
// standard check values, and runs over pieces chaining to one run.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tq_util_Crc32.h"

using tq::util::Crc32;

namespace {

const int8_t* crcInput(const std::string& text) { return reinterpret_cast<const int8_t*>(text.data()); }

TEST(Crc32, GivesTheStandardValues) {
  struct Case {
    std::string text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},  // the check value of CRC-32 (PNG, zlib, gzip)
      {"IEND", 0xAE426082u},       // the end chunk of every PNG
      {std::string("\xFF\x00\x80", 3), 0xAC616EDFu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc32::of(crcInput(c.text), static_cast<int32_t>(c.text.size())), c.crc) << c.text;
  }
}

TEST(Crc32, RunsOverPiecesChain) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const int32_t n = static_cast<int32_t>(text.size());
  for (int32_t cut = 0; cut <= n; ++cut) {
    const uint32_t first = Crc32::update(0xFFFFFFFFu, crcInput(text), cut);
    EXPECT_EQ(~Crc32::update(first, crcInput(text) + cut, n - cut), Crc32::of(crcInput(text), n)) << cut;
  }
  EXPECT_EQ(Crc32::of(crcInput(text), n), 0x414FA339u);
}

}  // namespace
