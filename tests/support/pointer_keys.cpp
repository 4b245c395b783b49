#include "tests/support/pointer_keys.h"

#include <cstdlib>

namespace torv::test {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// The key for a step of (sx, sy), each -1, 0 or 1: the digit for 10
// pixels, the cursor key for one.
std::string step_key(int sx, int sy, bool fast) {
  static const char* digits[3][3] = {{"7", "4", "1"}, {"8", "", "2"}, {"9", "6", "3"}};
  static const char* cursor[3][3] = {{"{HOME}", "{LEFT}", "{END}"}, {"{UP}", "", "{DOWN}"},
                                     {"{PGUP}", "{RIGHT}", "{PGDN}"}};
  return (fast ? digits : cursor)[sx + 1][sy + 1];
}

}  // namespace

std::string pointer_keys(int x1, int y1, int x2, int y2) {
  std::string keys;
  int dx = x2 - x1, dy = y2 - y1;
  for (const int step : {10, 1}) {
    while (std::abs(dx) >= step && std::abs(dy) >= step) {
      keys += step_key(sign(dx), sign(dy), step == 10);
      dx -= sign(dx) * step;
      dy -= sign(dy) * step;
    }
    while (std::abs(dx) >= step) {
      keys += step_key(sign(dx), 0, step == 10);
      dx -= sign(dx) * step;
    }
    while (std::abs(dy) >= step) {
      keys += step_key(0, sign(dy), step == 10);
      dy -= sign(dy) * step;
    }
  }
  return keys;
}

}  // namespace torv::test
