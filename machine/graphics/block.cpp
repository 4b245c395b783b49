// Blocks: rectangles of the screen copied out of the screen memory and put
// back, by exclusive-or (placing twice restores the screen) or by replacing.
//
//   bytes 0-1  width in bits, 2 per pixel, little-endian
//   bytes 2-3  height in rows, little-endian
//   then each row top to bottom, (width in bits + 7) / 8 bytes, pixels
//   packed from the high bits down as in the screen memory, padding zero

#include <algorithm>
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

}  // namespace

// The corners are taken in any order and kept to the screen, so a block is
// never larger than the whole screen.
Block capture_block(const VideoMemory& vm, int x1, int y1, int x2, int y2) {
  const int left = std::clamp(std::min(x1, x2), 0, VideoMemory::width - 1);
  const int right = std::clamp(std::max(x1, x2), 0, VideoMemory::width - 1);
  const int top = std::clamp(std::min(y1, y2), 0, VideoMemory::height - 1);
  const int bottom = std::clamp(std::max(y1, y2), 0, VideoMemory::height - 1);
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const int row_bytes = (2 * width + 7) / 8;

  Block block;
  block.reserve(header_size + static_cast<size_t>(row_bytes) * height);
  put_word(block, 2 * width);
  put_word(block, height);
  for (int y = top; y <= bottom; ++y) {
    for (int byte = 0; byte < row_bytes; ++byte) {
      uint8_t packed = 0;
      for (int column = 4 * byte; column < std::min(4 * byte + 4, width); ++column) {
        packed |= static_cast<uint8_t>(vm.pixel(left + column, y) << VideoMemory::shift_of(column));
      }
      block.push_back(packed);
    }
  }
  return block;
}

// A block shorter than its header promises is not placed at all.
void place_block(VideoMemory& vm, int x, int y, const Block& block, BlockMode mode) {
  if (block.size() < header_size) return;
  const int width = word_at(block, 0) / 2;
  const int height = word_at(block, 2);
  const int row_bytes = (word_at(block, 0) + 7) / 8;
  if (block.size() < header_size + static_cast<size_t>(row_bytes) * height) return;

  // Only the part of the block that lands on the screen is walked.
  const int64_t first_row = std::max<int64_t>(0, -int64_t{y});
  const int64_t last_row = std::min<int64_t>(height, int64_t{VideoMemory::height} - y) - 1;
  const int64_t first_column = std::max<int64_t>(0, -int64_t{x});
  const int64_t last_column = std::min<int64_t>(width, int64_t{VideoMemory::width} - x) - 1;
  for (int64_t row = first_row; row <= last_row; ++row) {
    const uint8_t* bytes = block.data() + header_size + row * row_bytes;
    for (int64_t column = first_column; column <= last_column; ++column) {
      const int c = static_cast<int>(column);
      const uint8_t colour = (bytes[c / 4] >> VideoMemory::shift_of(c)) & 3;
      const int sx = static_cast<int>(x + column);
      const int sy = static_cast<int>(y + row);
      vm.set_pixel(sx, sy, mode == BlockMode::exclusive_or ? vm.pixel(sx, sy) ^ colour : colour);
    }
  }
}

}  // namespace torv
