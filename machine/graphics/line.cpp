// Straight lines on the screen memory.
//
// The line is stepped along its major axis (the one with the larger extent):
// pixel i, 0 <= i <= major length, lies i steps from the start on that axis
// and round(i * minor / major) steps on the other, halves rounded away from
// the start. Only the steps that fall inside the screen on the major axis
// are walked, so a line between far-off points costs no more than one across
// the screen, and the pixels drawn are exactly those the whole line would
// put on the screen. All arithmetic is 64-bit, so any pair of int points
// works.

#include <array>
#include <cstdint>

#include "machine/graphics/raster.h"

namespace torv {
namespace {

struct Axis {
  int64_t start;    // pixels
  int64_t step;     // +1 or -1
  uint64_t length;  // pixels from start to end
  int64_t limit;    // screen size along this axis, pixels
};

Axis make_axis(int from, int to, int limit) {
  const int64_t delta = int64_t{to} - from;
  return {from, delta < 0 ? -1 : 1, static_cast<uint64_t>(delta < 0 ? -delta : delta), limit};
}

// First and last step index whose coordinate on this axis is on the screen,
// within 0..major.length; first > last when there is none.
void visible_steps(const Axis& major, int64_t& first, int64_t& last) {
  if (major.step > 0) {
    first = -major.start;
    last = major.limit - 1 - major.start;
  } else {
    first = major.start - (major.limit - 1);
    last = major.start;
  }
  if (first < 0) first = 0;
  if (last > static_cast<int64_t>(major.length)) last = static_cast<int64_t>(major.length);
}

// Where each row of pixels starts in the screen memory.
constexpr std::array<uint16_t, VideoMemory::height> row_offsets = [] {
  std::array<uint16_t, VideoMemory::height> rows{};
  for (int y = 0; y < VideoMemory::height; ++y) rows[size_t(y)] = uint16_t(VideoMemory::offset_of(0, y));
  return rows;
}();

// Pixel x of a row takes colour c: two bits of the byte x / 4.
void put(uint8_t* row, int x, uint8_t c) {
  uint8_t& b = row[x >> 2];
  const unsigned shift = (~unsigned(x) & 3) << 1;
  b = uint8_t((b & ~(3u << shift)) | unsigned(c) << shift);
}

// Both ends on the screen.
void draw_visible_line(uint8_t* bytes, int x1, int y1, int x2, int y2, uint8_t colour) {
  int dx = x2 - x1, dy = y2 - y1;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  uint8_t* row = bytes + row_offsets[size_t(y1)];
  if (dx >= dy) {
    if (dx == 0) return put(row, x1, colour);
    int error = dx;
    for (int x = x1, y = y1;; x += sx) {
      put(row, x, colour);
      if (x == x2) return;
      error += 2 * dy;
      if (error >= 2 * dx) {
        error -= 2 * dx;
        y += sy;
        row = bytes + row_offsets[size_t(y)];
      }
    }
  }
  int error = dy;
  for (int x = x1, y = y1;; y += sy) {
    put(bytes + row_offsets[size_t(y)], x, colour);
    if (y == y2) return;
    error += 2 * dx;
    if (error >= 2 * dy) {
      error -= 2 * dy;
      x += sx;
    }
  }
}

// Any ends, walking only the visible steps; kept out of line, so that the
// lines on the screen do not pay for its registers.
[[gnu::noinline]] void draw_clipped_line(VideoMemory& vm, int x1, int y1, int x2, int y2, uint8_t colour) {
  const Axis ax = make_axis(x1, x2, VideoMemory::width);
  const Axis ay = make_axis(y1, y2, VideoMemory::height);
  const bool x_major = ax.length >= ay.length;
  const Axis& major = x_major ? ax : ay;
  const Axis& minor = x_major ? ay : ax;

  int64_t first = 0, last = 0;
  visible_steps(major, first, last);
  if (first > last) return;

  // minor.length * i = quotient * major.length + remainder, kept exactly
  // as i advances; the product fits since both factors are below 2^32.
  const uint64_t denominator = major.length == 0 ? 1 : major.length;
  const uint64_t product = minor.length * static_cast<uint64_t>(first);
  uint64_t quotient = product / denominator;
  uint64_t remainder = product % denominator;

  for (int64_t i = first; i <= last; ++i) {
    const int64_t offset = static_cast<int64_t>(quotient + (2 * remainder >= denominator ? 1 : 0));
    const int64_t a = major.start + major.step * i;
    const int64_t b = minor.start + minor.step * offset;
    if (b >= 0 && b < minor.limit) {
      const int px = static_cast<int>(x_major ? a : b);
      const int py = static_cast<int>(x_major ? b : a);
      vm.set_pixel(px, py, colour);
    }
    remainder += minor.length;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++quotient;
    }
  }
}

}  // namespace

void draw_line(VideoMemory& vm, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (VideoMemory::on_screen(x1, y1) && VideoMemory::on_screen(x2, y2))
    return draw_visible_line(vm.bytes().data(), x1, y1, x2, y2, colour & 3);
  draw_clipped_line(vm, x1, y1, x2, y2, colour);
}

}  // namespace torv
