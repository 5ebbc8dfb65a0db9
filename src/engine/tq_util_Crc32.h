#pragma once

// The engine's one CRC-32: the standard checksum of PNG, zlib and gzip
// (reflected polynomial EDB88320, the register started at all ones and
// inverted at the end). Two users take it from here:
//
// - the PNG writer's chunk checksums (`TqCanvas::crc32`, `pngCrc`,
//   `updatePaletteCrc`), which the game never calls;
// - the trailer of a numbered record's pending save
//   (tq_TqCanvas.records.cpp), written on every save that goes through the
//   pending store and checked on every recovery of one after a kill.
//
// The second is stored bytes: a different checksum here would make every
// pending save on a phone read as cut short and be dropped.

#include <cstdint>

namespace tq::util {

class Crc32 {
 public:
  // The register after the `length` bytes at `bytes`, fed from `crc`; no
  // inversion on either side, so that runs over pieces chain.
  static uint32_t update(uint32_t crc, const int8_t* bytes, int32_t length);
  // The checksum of the `length` bytes at `bytes`.
  static uint32_t of(const int8_t* bytes, int32_t length);
};

}  // namespace tq::util
