#include "machine/png/png_filters.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace torv {

namespace {

int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A filtered byte taken as a signed value: its magnitude.
unsigned magnitude(int v) {
  const int s = int8_t(uint8_t(v));
  return unsigned(s < 0 ? -s : s);
}

using I16s = int16_t __attribute__((vector_size(16)));
using U8s = uint8_t __attribute__((vector_size(8)));
constexpr size_t lanes = sizeof(I16s) / sizeof(int16_t);

I16s widen(const uint8_t* bytes) {
  U8s v;
  std::memcpy(&v, bytes, sizeof v);
  return __builtin_convertvector(v, I16s);
}
I16s absolute(I16s v) {
  const I16s sign = v >> 15;
  return (v ^ sign) - sign;
}
// Each lane's low byte taken as a signed value: its magnitude.
I16s magnitudes(I16s v) { return absolute(((v & 0xFF) ^ 0x80) - 0x80); }

}  // namespace

unsigned allowed_filters(int width, int height) {
  unsigned filters = all_filters;
  if (height == 1) filters &= ~(1u << 2 | 1u << 3 | 1u << 4);
  if (width == 1) filters &= ~(1u << 1 | 1u << 3 | 1u << 4);
  return filters;
}

uint8_t filtered_byte(int f, int x, int a, int b, int c) {
  const int predicted = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
  return uint8_t(x - predicted);
}

int choose_filter(const uint8_t* row, const uint8_t* above, size_t length, size_t bpp, unsigned allowed) {
  std::array<size_t, 5> sums{};
  const auto add = [&](int x, int a, int b, int c) {
    sums[0] += magnitude(x);
    sums[1] += magnitude(x - a);
    sums[2] += magnitude(x - b);
    sums[3] += magnitude(x - (a + b) / 2);
    sums[4] += magnitude(x - paeth(a, b, c));
  };
  const size_t first = bpp < length ? bpp : length;
  for (size_t i = 0; i < first; ++i) add(row[i], 0, above[i], 0);
  // Eight bytes at a time in 16-bit lanes, the sums moved on before a
  // lane could overflow (each step adds at most 128).
  size_t i = first;
  while (i + lanes <= length) {
    std::array<I16s, 5> lane_sums{};
    for (int steps = 0; steps < 255 && i + lanes <= length; ++steps, i += lanes) {
      const I16s x = widen(row + i), a = widen(row + i - bpp), b = widen(above + i), c = widen(above + i - bpp);
      const I16s p = b - c, q = a - c, pa = absolute(p), pb = absolute(q), pc = absolute(p + q);
      const I16s near_a = (pa <= pb) & (pa <= pc), near_b = pb <= pc;
      const I16s guess = (a & near_a) | (~near_a & ((b & near_b) | (~near_b & c)));
      lane_sums[0] += magnitudes(x);
      lane_sums[1] += magnitudes(x - a);
      lane_sums[2] += magnitudes(x - b);
      lane_sums[3] += magnitudes(x - ((a + b) >> 1));
      lane_sums[4] += magnitudes(x - guess);
    }
    for (size_t f = 0; f < sums.size(); ++f)
      for (int l = 0; l < int(lanes); ++l) sums[f] += uint16_t(lane_sums[f][l]);
  }
  for (; i < length; ++i) add(row[i], row[i - bpp], above[i], above[i - bpp]);
  int best = -1;
  for (int f = 0; f < 5; ++f)
    if ((allowed >> f & 1) != 0 && (best < 0 || sums[size_t(f)] < sums[size_t(best)])) best = f;
  return best;
}

}  // namespace torv
