// The checksums exactly as defined, one byte after the other, to check the
// faster add_to_checksums against (used by the tests and the fuzz target).
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "codec/format.h"

namespace codec {

inline Checksums reference_checksums(std::span<const std::uint8_t> bytes) {
  Checksums sums;
  for (std::uint8_t b : bytes) {
    sums.e ^= b;
    sums.s += b + 1u;
    sums.r = std::rotl(sums.r, 1) + b;
  }
  return sums;
}

inline bool same_checksums(const Checksums& a, const Checksums& b) {
  return a.e == b.e && a.s == b.s && a.r == b.r;
}

}  // namespace codec
