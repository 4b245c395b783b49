// Ellipse outlines on the screen memory.
//
// The outline is built row by row over one quadrant and mirrored. Row j
// (0 <= j <= ry above or below the centre) gets the run of columns that the
// curve crosses between the heights j - 1/2 and j + 1/2, less the column it
// shares with the next row, so consecutive rows touch at least diagonally:
// the outline is closed and a flood fill started inside stays inside. Row 0
// reaches out to rx and row ry starts at the centre column, so the outline
// just fits the box cx - rx .. cx + rx, cy - ry .. cy + ry.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/graphics/raster.h"

namespace torv {
namespace {

// Half-axes are limited so that the walk over the rows stays short and the
// arithmetic exact; such an ellipse is far larger than the screen anyway.
constexpr double max_half_axis = 32767;

int half_axis(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::min(std::fabs(value), max_half_axis)));
}

// Columns from the centre to the curve at height y (0 <= y <= ry), rounded.
int64_t curve_x(int rx, int ry, double y) {
  const double t = (ry - y) * (ry + y);
  return std::lround(rx * std::sqrt(std::max(t, 0.0)) / ry);
}

void draw_span(VideoMemory& vm, int64_t y, int64_t x1, int64_t x2, uint8_t colour) {
  if (y < 0 || y >= VideoMemory::height) return;
  x1 = std::max<int64_t>(x1, 0);
  x2 = std::min<int64_t>(x2, VideoMemory::width - 1);
  for (int64_t x = x1; x <= x2; ++x) vm.set_pixel(static_cast<int>(x), static_cast<int>(y), colour);
}

}  // namespace

HalfAxes ellipse_half_axes(int r, double aspect) {
  if (!std::isfinite(aspect)) return {0, half_axis(r)};  // the caller divided by a zero width
  if (aspect < 1) return {half_axis(r), half_axis(r * aspect)};
  return {half_axis(r / aspect), half_axis(r)};
}

void draw_ellipse(VideoMemory& vm, int cx, int cy, int r, uint8_t colour, double aspect) {
  const auto [rx, ry] = ellipse_half_axes(r, aspect);

  for (int j = 0; j <= ry; ++j) {
    const int64_t outer = j == 0 ? rx : curve_x(rx, ry, j - 0.5);
    const int64_t inner = j == ry ? 0 : std::min(outer, curve_x(rx, ry, j + 0.5) + 1);
    for (const int64_t y : {int64_t{cy} - j, int64_t{cy} + j}) {
      draw_span(vm, y, int64_t{cx} + inner, int64_t{cx} + outer, colour);
      draw_span(vm, y, int64_t{cx} - outer, int64_t{cx} - inner, colour);
    }
  }
}

}  // namespace torv
