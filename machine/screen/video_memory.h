#pragma once
// The colour adapter's 16384 bytes of screen memory in its own interleaved
// layout. This is only the store: drawing routines work on it from outside.
//
//   offset = 80 * (y / 2) + x / 4, plus 8192 for odd y
//   byte bits:  7 6 | 5 4 | 3 2 | 1 0
//               x%4=0 x%4=1 x%4=2 x%4=3   (two bits a pixel, colour 0-3)
//
// Bytes 8000-8191 and 16192-16383 belong to no row; they are kept so that a
// screen image round-trips byte for byte.

#include <array>
#include <cstdint>

#include "machine/hardware.h"

namespace torv {

class VideoMemory {
 public:
  static constexpr int width = screen_width;    // pixels
  static constexpr int height = screen_height;  // pixels
  static constexpr int size = 16384;  // bytes

  static constexpr bool on_screen(int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height;
  }
  static constexpr int offset_of(int x, int y) {
    return 80 * (y / 2) + x / 4 + (y % 2) * 8192;
  }
  // Where pixel x of a byte sits; blocks pack their rows the same way.
  static constexpr int shift_of(int x) { return 6 - 2 * (x % 4); }

  // Off-screen pixels read as 0 and ignore writes.
  uint8_t pixel(int x, int y) const {
    if (!on_screen(x, y)) return 0;
    return (bytes_[offset_of(x, y)] >> shift_of(x)) & 3;
  }
  void set_pixel(int x, int y, uint8_t colour) {
    if (!on_screen(x, y)) return;
    uint8_t& b = bytes_[offset_of(x, y)];
    const int s = shift_of(x);
    b = static_cast<uint8_t>((b & ~(3 << s)) | ((colour & 3) << s));
  }

  uint8_t byte(int offset) const { return bytes_[offset & (size - 1)]; }
  void set_byte(int offset, uint8_t value) { bytes_[offset & (size - 1)] = value; }
  std::array<uint8_t, size>& bytes() { return bytes_; }
  const std::array<uint8_t, size>& bytes() const { return bytes_; }
  void clear() { bytes_.fill(0); }

 private:
  std::array<uint8_t, size> bytes_{};
};

}  // namespace torv
