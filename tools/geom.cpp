#include "tools/geom.h"

#include <cmath>

namespace torv {

namespace {

constexpr float two_pi = 6.283185f;
constexpr float polygon_two_pi = 6.28315f;   // the polygon's point limit uses this one
constexpr float involute_reach = 15.756328f;  // 99 / (2 pi): the involute ends within 100 pixels
constexpr float screen_span = 319;            // pixels the sinusoid may run over
constexpr float sinusoid_step = 0.1591549f;   // 1 / (2 pi): x runs cycles x wavelength pixels
constexpr float centre_x = 160, centre_y = 100;
constexpr int most_points = 400;

int round_pixel(float v) { return static_cast<int>(std::round(v)); }

struct Point {
  int x, y;
};

Point curve_point(const Curve& c, float t) {
  const float s = std::sin(t), k = std::cos(t);
  const float r1 = c.r1, r2 = c.r2;
  switch (c.pattern) {
    case Pattern::polygon: return {round_pixel(r1 * k + centre_x), round_pixel(r1 * s + centre_y)};
    case Pattern::involute:
      return {round_pixel(r1 * (k + t * s) + centre_x), round_pixel(r1 * (s - t * k) + centre_y)};
    case Pattern::hypocycloid: {
      const float a = r1 - r2, b = t * a / r2;
      return {round_pixel(a * k + r2 * std::cos(b) + centre_x), round_pixel(centre_y - r2 * std::sin(b) + a * s)};
    }
    case Pattern::epicycloid: {
      const float a = r1 + r2, b = t * a / r2;
      return {round_pixel(centre_x - r2 * std::cos(b) + a * k), round_pixel(centre_y - r2 * std::sin(b) + a * s)};
    }
    case Pattern::rose: {
      const float rho = r1 * std::sin(r2 * t);
      return {round_pixel(rho * k + centre_x), round_pixel(rho * s + centre_y)};
    }
    case Pattern::sinusoid:
      return {round_pixel(t * sinusoid_step + centre_x), round_pixel(std::sin(t / r2) * r1 + centre_y)};
  }
  return {round_pixel(centre_x), round_pixel(centre_y)};
}

}  // namespace

int first_maximum(Pattern p) {
  switch (p) {
    case Pattern::involute: return 15;
    case Pattern::epicycloid: return 90;
    default: return 99;
  }
}

int second_maximum(Pattern p, float r1) {
  switch (p) {
    case Pattern::epicycloid: return round_pixel(99 - r1) / 2;
    case Pattern::sinusoid: return 319;
    default: return 99;
  }
}

int points_maximum(Pattern p, float r1) {
  return p == Pattern::polygon ? round_pixel(polygon_two_pi * r1) : most_points;
}

float limited_cycles(const Curve& c) {
  const float limit = c.pattern == Pattern::involute ? involute_reach / c.r1
                      : c.pattern == Pattern::sinusoid ? screen_span / c.r2
                                                       : c.c;
  return c.c > limit ? limit : c.c;
}

const std::vector<std::string>& example_lines(Pattern p) {
  static const std::vector<std::vector<std::string>> lines = {
      {},
      {"radius=1,  points=35,  cycles=14", "radius=.5, points=46,  cycles=30", "radius=1,  points=60,  cycles=15",
       "radius=1,  points=120, cycles=15", "radius=1,  points=390, cycles=15"},
      {"radius=5,  2nd radius=2,  points=4,   cycles=2", "radius=30, 2nd radius=9,  points=15,  cycles=6",
       "radius=30, 2nd radius=9, points=15,  cycles=21", "radius=30, 2nd radius=9,  points=29,  cycles=30",
       "radius=30, 2nd radius=9,  points=30,  cycles=21", "radius=30, 2nd radius=9,  points=35,  cycles=36",
       "radius=30, 2nd radius=9,  points=40,  cycles=33", "radius=30, 2nd radius=9,  points=40,  cycles=39",
       "radius=30, 2nd radius=9,  points=40,  cycles=51", "radius=30, 2nd radius=12, points=25,  cycles=18",
       "radius=49, 2nd radius=19, points=380, cycles=19"},
      {"radius=4,  2nd radius=3, points=14,  cycles=15", "radius=4,  2nd radius=3, points=16,  cycles=21",
       "radius=4,  2nd radius=3,  points=20, cycles=9", "radius=4,  2nd radius=3, points=32,  cycles=27",
       "radius=4,  2nd radius=3, points=52,  cycles=51", "radius=5,  2nd radius=4, points=35,  cycles=64",
       "radius=10, 2nd radius=4,  points=15, cycles=8", "radius=12, 2nd radius=11,points=24,  cycles=121",
       "radius=12, 2nd radius=11,points=35,  cycles=176", "radius=12, 2nd radius=11,points=36,  cycles=143",
       "radius=33, 2nd radius=8, points=320, cycles=8"},
      {"radius=36, 2nd radius=5,   points=20,  cycles=0.5", "radius=37, 2nd radius=5,   points=25,  cycles=4",
       "radius=37, 2nd radius=5,   points=25,  cycles=6", "radius=23, 2nd radius=5,   points=13,  cycles=2",
       "radius=36, 2nd radius=5,   points=20,  cycles=4.5", "radius=23, 2nd radius=5,   points=15,  cycles=2",
       "radius=63, 2nd radius=3,   points=90,  cycles=0.5", "radius=53, 2nd radius=0.5, points=90,  cycles=2.5",
       "radius=33, 2nd radius=0.3, points=180, cycles=10", "radius=38, 2nd radius=7.5, points=90,  cycles=2",
       "radius=33, 2nd radius=7.5, points=120, cycles=2"},
      {"amplitude=50, wavelength=50, points=24,  cycles=6", "amplitude=10, wavelength=50, points=36,  cycles=6",
       "amplitude=49, wavelength=79, points=60,  cycles=2", "amplitude=99, wavelength=64, points=400, cycles=5"},
  };
  return lines[static_cast<int>(p) - 1];
}

void sample_curve(const Curve& c, PointList& p) {
  const float cycles = c.pattern == Pattern::sinusoid ? c.c * c.r2 : c.c;
  const float delta = (cycles / static_cast<float>(c.n)) * two_pi;
  float t = 0;
  // t is accumulated, not recomputed from i: its rounding is part of the curve.
  for (int i = 1; i <= c.n + 1; ++i, t += delta) {
    const Point q = curve_point(c, t);
    p.pt_x[i] = q.x;
    p.pt_y[i] = q.y;
    p.pt_flag[i] = 1;
  }
  p.pt_flag[1] = 0;
  p.point_count = c.n + 1;
}

// Until the tool itself lands, F9 returns to the menu at once.
void geom_tool(Torv&) {}

}  // namespace torv
