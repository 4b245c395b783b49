// The window's sharp scaling on its own: whole multiples stay exact, and
// between two frame rows (or columns) at most one window row is a blend,
// of those two colours only.

#include "frontends/window/sharp_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torv::test {
namespace {

// Whether every channel of c lies between those of a and b.
bool between(uint32_t c, uint32_t a, uint32_t b) {
  for (const int shift : {16, 8, 0}) {
    const uint32_t v = (c >> shift) & 0xFF, x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    if (v < std::min(x, y) || v > std::max(x, y)) return false;
  }
  return true;
}

// Stripes one pixel wide, every one a colour of its own, along rows or
// columns.
std::vector<uint32_t> stripes(int w, int h, bool rows) {
  std::vector<uint32_t> p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[size_t(y) * w + x] = uint32_t(rows ? y : x) * 0x3F1D57u & 0xFFFFFF;
  return p;
}

struct Size {
  int sw, sh, dw, dh;
};

const Size sizes[] = {
    {640, 400, 960, 720},    // the old window: 400 rows to 720
    {640, 400, 1600, 1200},  // the first window: rows exact, columns 2.5
    {320, 200, 1000, 700},
    {640, 400, 1453, 1091},
    {1280, 400, 1440, 540},  // two displays: less than twice the rows
    {1280, 400, 2560, 960},
};

// Along one line of output pixels across the stripes: output pixel i
// covers source pixels i * n / d up to (i + 1) * n / d. One that lies
// inside a single source pixel has its colour exactly; one that a
// boundary crosses is a blend of the two pixels beside the boundary; and
// a boundary crosses at most one, so no two blended pixels stand together
// when each source pixel is two or more output pixels wide.
void check_line(int n, int d, auto source_at, auto out_at, const std::string& what) {
  int blended_before = 0;
  for (int i = 0; i < d; ++i) {
    const int64_t from = int64_t(i) * n, to = int64_t(i + 1) * n;  // in 1/d of a source pixel
    const int first = int(from / d), last = int((to - 1) / d);
    ASSERT_LE(last - first, 1) << what << " at " << i;
    const uint32_t c = out_at(i);
    if (first == last) {
      ASSERT_EQ(c, source_at(first)) << what << " at " << i;
      blended_before = 0;
      continue;
    }
    ASSERT_TRUE(between(c, source_at(first), source_at(last))) << what << " at " << i;
    if (d >= 2 * n) {
      ASSERT_EQ(blended_before, 0) << what << ": two blended pixels side by side at " << i;
    }
    blended_before = 1;
  }
}

TEST(SharpScale, AtMostOneBlendedRowOrColumnAtEachBoundary) {
  for (const Size& s : sizes) {
    const std::string what = std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) + "x" +
                             std::to_string(s.dh);
    const auto rows = stripes(s.sw, s.sh, true);
    const auto by_rows = sharp_scale(rows, s.sw, s.sh, s.dw, s.dh);
    ASSERT_EQ(by_rows.size(), size_t(s.dw) * s.dh) << what;
    for (const int x : {0, s.dw / 2, s.dw - 1})
      check_line(s.sh, s.dh, [&](int j) { return rows[size_t(j) * s.sw]; },
                 [&](int i) { return by_rows[size_t(i) * s.dw + x]; }, what + " rows");
    const auto columns = stripes(s.sw, s.sh, false);
    const auto by_columns = sharp_scale(columns, s.sw, s.sh, s.dw, s.dh);
    for (const int y : {0, s.dh / 2, s.dh - 1})
      check_line(s.sw, s.dw, [&](int j) { return columns[size_t(j)]; },
                 [&](int i) { return by_columns[size_t(y) * s.dw + i]; }, what + " columns");
  }
}

// The picture's 320 x 200 as the frame doubles them, at 1600 x 1200: five
// window pixels across and six down to a picture pixel, none blended.
TEST(SharpScale, WholeMultiplesAreSolidBlocks) {
  std::vector<uint32_t> picture(320 * 200);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = (i * 2654435761u) >> 8 & 0xFFFFFF;
  std::vector<uint32_t> frame(640 * 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) frame[size_t(y) * 640 + x] = picture[size_t(y / 2) * 320 + x / 2];
  const auto out = sharp_scale(frame, 640, 400, 1600, 1200);
  ASSERT_EQ(out.size(), size_t(1600) * 1200);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x) ASSERT_EQ(out[size_t(y) * 1600 + x], picture[size_t(y / 6) * 320 + x / 5]) << x << "," << y;
}

TEST(SharpScale, SmallerThanTheSourceAndEmptySizes) {
  const std::vector<uint32_t> grey(64 * 40, 0x808080);
  EXPECT_EQ(sharp_scale(grey, 64, 40, 30, 17), std::vector<uint32_t>(30 * 17, 0x808080));
  const auto rows = stripes(64, 40, true);
  EXPECT_TRUE(sharp_scale(rows, 64, 40, 0, 10).empty());
  EXPECT_TRUE(sharp_scale({}, 64, 40, 10, 10).empty());
}

}  // namespace
}  // namespace torv::test
