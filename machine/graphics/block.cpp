// Blocks: rectangles of the screen copied out of the screen memory and put
// back, by exclusive-or (placing twice restores the screen) or by replacing.
//
//   bytes 0-1  width in bits, 2 per pixel, little-endian
//   bytes 2-3  height in rows, little-endian
//   then each row top to bottom, (width in bits + 7) / 8 bytes, pixels
//   packed from the high bits down as in the screen memory, padding zero

#include <algorithm>
#include <array>
#include <cstdint>

#include "machine/graphics/raster.h"

namespace torv {
namespace {

constexpr size_t header_size = 4;

int word_at(const Block& block, size_t at) { return block[at] | (block[at + 1] << 8); }

void put_word(Block& block, int value) {
  block.push_back(static_cast<uint8_t>(value & 0xFF));
  block.push_back(static_cast<uint8_t>(value >> 8));
}

constexpr int row_length = VideoMemory::width / 4;  // bytes of a screen row

// The pixel mask of a byte's pixels first ... last (0-3).
uint8_t pixel_mask(int first, int last) {
  uint8_t m = 0;
  for (int i = first; i <= last; ++i) m |= uint8_t(3 << VideoMemory::shift_of(i));
  return m;
}

// A piece of a packed row, at most 81 bytes, with a zero byte before and
// after it, so that four pixels from anywhere in it (or just outside) read
// straight on.
class PaddedRow {
 public:
  PaddedRow(const uint8_t* row, int n) {
    bytes_[0] = 0;
    std::copy(row, row + n, bytes_.begin() + 1);
    bytes_[size_t(n) + 1] = 0;
  }
  // The four pixels from pixel p on (-4 < p, p / 4 < n), packed as a byte.
  uint8_t four_pixels(int p) const {
    const uint8_t* b = at(p);
    return uint8_t(((unsigned{b[0]} << 8 | b[1]) << (2 * ((p + 4) % 4))) >> 8);
  }
  // The byte that holds pixel p, and the next one after it.
  const uint8_t* at(int p) const { return bytes_.data() + (p + 4) / 4; }

 private:
  std::array<uint8_t, VideoMemory::width / 4 + 3> bytes_;
};

}  // namespace

// The corners are taken in any order and kept to the screen, so a block is
// never larger than the whole screen. Rows are copied four pixels a byte.
Block capture_block(const VideoMemory& vm, int x1, int y1, int x2, int y2) {
  const int left = std::clamp(std::min(x1, x2), 0, VideoMemory::width - 1);
  const int right = std::clamp(std::max(x1, x2), 0, VideoMemory::width - 1);
  const int top = std::clamp(std::min(y1, y2), 0, VideoMemory::height - 1);
  const int bottom = std::clamp(std::max(y1, y2), 0, VideoMemory::height - 1);
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const int row_bytes = (2 * width + 7) / 8;
  const uint8_t last_mask = pixel_mask(0, (width - 1) % 4);

  Block block;
  block.reserve(header_size + static_cast<size_t>(row_bytes) * height);
  put_word(block, 2 * width);
  put_word(block, height);
  for (int y = top; y <= bottom; ++y) {
    const PaddedRow row(vm.bytes().data() + VideoMemory::offset_of(0, y), row_length);
    for (int byte = 0; byte < row_bytes; ++byte) {
      const uint8_t packed = row.four_pixels(left + 4 * byte);
      block.push_back(byte + 1 < row_bytes ? packed : uint8_t(packed & last_mask));
    }
  }
  return block;
}

// A block shorter than its header promises is not placed at all. Each byte
// of the screen the block covers takes its four pixels at once.
void place_block(VideoMemory& vm, int x, int y, const Block& block, BlockMode mode) {
  if (block.size() < header_size) return;
  const int width = word_at(block, 0) / 2;
  const int height = word_at(block, 2);
  const int row_bytes = (word_at(block, 0) + 7) / 8;
  if (block.size() < header_size + static_cast<size_t>(row_bytes) * height) return;

  // Only the part of the block that lands on the screen is walked.
  const int64_t first_row = std::max<int64_t>(0, -int64_t{y});
  const int64_t last_row = std::min<int64_t>(height, int64_t{VideoMemory::height} - y) - 1;
  const int64_t first_x = std::max<int64_t>(x, 0);
  const int64_t last_x = std::min<int64_t>(int64_t{x} + width, VideoMemory::width) - 1;
  if (first_x > last_x) return;
  const int first_byte = static_cast<int>(first_x / 4), last_byte = static_cast<int>(last_x / 4);
  // The block's bytes that reach the screen, from byte lo of each row on.
  const int lo = static_cast<int>((first_x - x) / 4), hi = static_cast<int>((last_x - x) / 4);
  // The first and the last byte may take only some of their pixels.
  const uint8_t first_mask = pixel_mask(static_cast<int>(first_x - 4 * first_byte), 3);
  const uint8_t last_mask = pixel_mask(0, static_cast<int>(last_x - 4 * last_byte));
  const int shift = static_cast<int>(((4 * first_byte - x) % 4 + 4) % 4);
  for (int64_t row = first_row; row <= last_row; ++row) {
    const PaddedRow bytes(block.data() + header_size + row * row_bytes + lo, hi - lo + 1);
    uint8_t* screen = vm.bytes().data() + VideoMemory::offset_of(0, static_cast<int>(y + row));
    const uint8_t* from = bytes.at(static_cast<int>(4 * first_byte - x) - 4 * lo);
    auto put = [&](int b, const uint8_t* at, uint8_t mask) {
      const uint8_t pixels = uint8_t(((unsigned{at[0]} << 8 | at[1]) << (2 * shift)) >> 8) & mask;
      screen[b] = mode == BlockMode::exclusive_or ? uint8_t(screen[b] ^ pixels) : uint8_t((screen[b] & ~mask) | pixels);
    };
    if (first_byte == last_byte) {
      put(first_byte, from, first_mask & last_mask);
      continue;
    }
    put(first_byte, from, first_mask);
    if (mode == BlockMode::exclusive_or) {
      for (int b = first_byte + 1; b < last_byte; ++b) {
        const uint8_t* at = from + (b - first_byte);
        screen[b] ^= uint8_t(((unsigned{at[0]} << 8 | at[1]) << (2 * shift)) >> 8);
      }
    } else {
      for (int b = first_byte + 1; b < last_byte; ++b) {
        const uint8_t* at = from + (b - first_byte);
        screen[b] = uint8_t(((unsigned{at[0]} << 8 | at[1]) << (2 * shift)) >> 8);
      }
    }
    put(last_byte, from + (last_byte - first_byte), last_mask);
  }
}

}  // namespace torv
