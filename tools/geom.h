#pragma once
// GEOM: six families of curves drawn from a few typed numbers, sampled
// into the point list around the screen centre (160, 100) and built into a
// drawing object as a LINES figure is. The arithmetic is single precision,
// as the stored figures are made from it; coordinates are rounded to the
// nearest pixel, halves away from zero.
//
//   pattern      first number       second number   points   cycles
//   polygon      radius <= 99       -               2 pi r   1
//   involute     radius <= 15       -               400      <= 99 / (2 pi r)
//   hypocycloid  radius <= 99       radius <= 99    400      any
//   epicycloid   radius <= 90       (99 - r) / 2    400      any
//   rose         radius <= 99       radius <= 99    400      any
//   sinusoid     amplitude <= 99    wavelength 319  400      <= 319 / wavelength
//
// A curve of n points has n + 1, the last closing it after whole cycles. A
// curve whose strings would not fit an object is ended at its last point
// that fits, with a beep.

#include <string>
#include <vector>

#include "core/torv.h"

namespace torv {

enum class Pattern { polygon = 1, involute, hypocycloid, epicycloid, rose, sinusoid };

struct Curve {
  Pattern pattern = Pattern::polygon;
  float r1 = 0;  // radius, or the sinusoid's amplitude
  float r2 = 0;  // second radius, or the sinusoid's wavelength
  int n = 0;     // points
  float c = 1;   // cycles
};

void geom_tool(Torv& t);

// The limits the dialogue offers and checks.
int first_maximum(Pattern p);
int second_maximum(Pattern p, float r1);
int points_maximum(Pattern p, float r1);
// The cycles of the involute and the sinusoid cut to what keeps the curve
// within the screen; the other patterns keep theirs.
float limited_cycles(const Curve& c);

// The "For example" lines shown for a pattern (none for the polygon).
const std::vector<std::string>& example_lines(Pattern p);

// Points 1 to n + 1 of the curve, all draws but the first.
void sample_curve(const Curve& c, PointList& p);

}  // namespace torv
