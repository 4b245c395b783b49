#include "frontends/window/sharp_scale.h"

#include <algorithm>

namespace torv {

namespace {

// Which source pixels one output pixel covers along an axis, and how much
// of each: positions are counted in 1/n of a source pixel (n the output
// size), so output pixel i covers [i * s, (i + 1) * s) exactly, s the
// source size, and the weights of its taps add up to s.
struct Tap {
  int index;
  int weight;
};

struct Axis {
  std::vector<int> first;  // n + 1 offsets into taps
  std::vector<Tap> taps;
};

Axis axis(int s, int n) {
  Axis a;
  a.first.reserve(size_t(n) + 1);
  for (int i = 0; i < n; ++i) {
    a.first.push_back(int(a.taps.size()));
    const int64_t from = int64_t(i) * s, to = int64_t(i + 1) * s;
    for (int64_t j = from / n; j * n < to && j < s; ++j) {
      const int64_t overlap = std::min(to, (j + 1) * n) - std::max(from, j * n);
      if (overlap > 0) a.taps.push_back({int(j), int(overlap)});
    }
  }
  a.first.push_back(int(a.taps.size()));
  return a;
}

// a and b in the proportion wa : total - wa, each channel rounded.
uint32_t blend(uint32_t a, uint32_t b, uint32_t wa, uint32_t total) {
  const uint32_t wb = total - wa;
  uint32_t out = 0;
  for (const int shift : {16, 8, 0})
    out |= (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb + total / 2) / total << shift;
  return out;
}

// The weighted mean of the taps' pixels, each channel rounded.
template <class PixelAt>
uint32_t mean(const Axis& a, int i, int total, PixelAt pixel_at) {
  const int begin = a.first[size_t(i)], end = a.first[size_t(i) + 1];
  const Tap* taps = &a.taps[size_t(begin)];
  if (end - begin == 1) return pixel_at(taps[0].index);
  // Enlarging, a boundary falls in at most one output pixel.
  if (end - begin == 2) return blend(pixel_at(taps[0].index), pixel_at(taps[1].index), uint32_t(taps[0].weight), uint32_t(total));
  uint32_t out = 0;
  for (const int shift : {16, 8, 0}) {
    int64_t sum = 0;
    for (int t = 0; t < end - begin; ++t) sum += int64_t((pixel_at(taps[t].index) >> shift) & 0xFF) * taps[t].weight;
    out |= uint32_t((sum + total / 2) / total) << shift;
  }
  return out;
}

}  // namespace

std::vector<uint32_t> sharp_scale(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || src.size() < size_t(sw) * size_t(sh)) return {};
  const Axis across = axis(sw, dw), down = axis(sh, dh);
  // Each source row to the output's width, then the rows to its height.
  std::vector<uint32_t> wide(size_t(dw) * size_t(sh));
  for (int y = 0; y < sh; ++y) {
    const uint32_t* row = &src[size_t(y) * size_t(sw)];
    uint32_t* to = &wide[size_t(y) * size_t(dw)];
    for (int x = 0; x < dw; ++x) to[x] = mean(across, x, sw, [&](int j) { return row[j]; });
  }
  std::vector<uint32_t> out(size_t(dw) * size_t(dh));
  for (int y = 0; y < dh; ++y) {
    uint32_t* to = &out[size_t(y) * size_t(dw)];
    const int begin = down.first[size_t(y)], end = down.first[size_t(y) + 1];
    const uint32_t* above = &wide[size_t(down.taps[size_t(begin)].index) * size_t(dw)];
    if (end - begin == 1) {
      std::copy(above, above + dw, to);
      continue;
    }
    if (end - begin == 2) {
      const uint32_t* below = &wide[size_t(down.taps[size_t(begin) + 1].index) * size_t(dw)];
      const auto weight = uint32_t(down.taps[size_t(begin)].weight);
      for (int x = 0; x < dw; ++x) to[x] = blend(above[x], below[x], weight, uint32_t(sh));
      continue;
    }
    for (int x = 0; x < dw; ++x) to[x] = mean(down, y, sh, [&](int j) { return wide[size_t(j) * size_t(dw) + size_t(x)]; });
  }
  return out;
}

}  // namespace torv
