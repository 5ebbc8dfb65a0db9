/*
 * Builds PNG byte strings in memory for tests, in two ways. encode has libpng write a Spec through
 * a write callback that appends to a byte vector. storedPalettePng assembles an 8-bit palette file
 * by hand: chunk frames each chunk with its big-endian length and CRC, and storedZlib wraps the
 * filtered rows in uncompressed zlib blocks closed by an Adler-32 checksum. Neither path shares
 * state with the other.
 */
#include "PngFixtures.h"

#include <png.h>

#include <stdexcept>

namespace png_fixtures {
namespace {

// libpng write callback: the io pointer is the output vector that encode registers, so every write
// libpng makes lands at the end of it.
void appendBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The output lives in memory, so a flush has nothing to do.
void flushNothing(png_structp) {}

// Writes the value most significant byte first, as PNG lengths and CRCs are stored: 0x01020304
// gives 01 02 03 04.
void put32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Adler-32 as zlib appends it: a starts at 1, b sums the running a, both modulo 65521. For the
// single byte {1}, a = 2 and b = 2, giving 0x00020002. Empty data gives 1.
uint32_t adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A zlib stream of stored blocks of at most 65535 bytes each.
Bytes storedZlib(const Bytes& raw) {
  // The two-byte zlib header, then the blocks.
  Bytes out = {0x78, 0x01};
  size_t offset = 0;
  // A do-while, so empty input still gets one final stored block of length 0.
  do {
    const size_t size = std::min<size_t>(65535, raw.size() - offset);
    const bool last = offset + size == raw.size();
    // Each block starts with a byte whose low bit marks the last block; the bits that follow mean
    // stored (no compression).
    out.push_back(last ? 1 : 0);
    // LEN, then its one's complement NLEN, each little-endian, as a stored block requires.
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + size);
    offset += size;
  } while (offset < raw.size());
  // The checksum covers the uncompressed bytes, not the blocks.
  put32(out, adler32(raw));
  return out;
}

}  // namespace

// The length counts only the data; the CRC covers type and data together. chunk("IEND", {}) is 12
// bytes: four zero bytes, "IEND", and the CRC of those four letters.
Bytes chunk(const std::string& type, const Bytes& data) {
  Bytes out;
  put32(out, static_cast<uint32_t>(data.size()));
  Bytes body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(body.data(), body.size()));
  return out;
}

Bytes encode(const Spec& spec) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  // libpng reports errors by long-jumping back here; the structs are freed before the exception
  // leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the fixture");
  }
  png_set_write_fn(png, &out, appendBytes, flushNothing);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) {
    std::vector<png_color> colors;
    // Whole r, g, b triples only: trailing bytes that make no full entry are dropped.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
      colors.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  }
  if (!spec.alphas.empty()) {
    png_set_tRNS(png, info, spec.alphas.data(), static_cast<int>(spec.alphas.size()), nullptr);
  }
  // A gamma of 0 means no gAMA chunk.
  if (spec.gamma != 0) png_set_gAMA(png, info, spec.gamma);
  std::vector<png_text> texts(spec.compressedTexts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i].compression = PNG_TEXT_COMPRESSION_zTXt;
    // Every text uses the same key, so each string becomes its own zTXt chunk under one keyword.
    texts[i].key = const_cast<png_charp>("Comment");
    texts[i].text = const_cast<png_charp>(spec.compressedTexts[i].c_str());
    texts[i].text_length = spec.compressedTexts[i].size();
  }
  if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  // The row pointers and the texts vector must stay alive until png_write_png, which reads them.
  // The spec is expected to give `height` rows.
  std::vector<png_bytep> rows;
  for (const Bytes& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_set_rows(png, info, rows.data());
  // Identity transform: the rows are written as packed, with no conversion.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes storedPalettePng(int width, int height, const std::vector<uint8_t>& rgbPalette,
                       const std::vector<uint8_t>& alphas, const Bytes& indices) {
  // The eight-byte PNG signature.
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  // Bit depth 8, palette colour type, then compression, filter and interlace methods all 0.
  header.insert(header.end(), {8, PNG_COLOR_TYPE_PALETTE, 0, 0, 0});
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    // Each row gets a filter-type byte before its indices. A 2x2 image gives 6 raw bytes: 0, i0,
    // i1, 0, i2, i3.
    raw.push_back(0);  // filter: none
    // Reads width entries per row, so indices must hold at least width x height.
    raw.insert(raw.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
  }
  for (const Bytes& c : {chunk("IHDR", header), chunk("PLTE", rgbPalette)}) {
    out.insert(out.end(), c.begin(), c.end());
  }
  // tRNS goes after PLTE and before IDAT, as PNG chunk order requires, and only when alphas are
  // given.
  if (!alphas.empty()) {
    const Bytes c = chunk("tRNS", alphas);
    out.insert(out.end(), c.begin(), c.end());
  }
  // The whole stored stream goes in a single IDAT chunk, followed by the empty IEND.
  for (const Bytes& c : {chunk("IDAT", storedZlib(raw)), chunk("IEND", {})}) {
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

}  // namespace png_fixtures
