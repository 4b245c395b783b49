#include "tools/box.h"

#include <algorithm>
#include <cstdlib>

#include "lang/numbers.h"

namespace torv {

namespace {

constexpr int smallest_ellipse = 2;  // pixels across, for a half-axis of 1

}  // namespace

bool ellipse_possible(int x1, int y1, int x2, int y2) {
  return std::abs(x1 - x2) >= smallest_ellipse && std::abs(y1 - y2) >= smallest_ellipse;
}

void build_box_object(GraphObject& o, BoxShape shape, int x1, int y1, int x2, int y2) {
  o.kind = shape == BoxShape::ellipse ? "E" : "D";
  o.x = std::min(x1, x2);
  o.y = std::min(y1, y2);
  o.width = std::abs(x1 - x2);
  o.height = std::abs(y1 - y2);
  o.scale = 4;
  o.last_string = 1;
  if (shape == BoxShape::ellipse) return;
  o.strings[0] = "";
  o.strings[1] = "R" + num_text(o.width) + "D" + num_text(o.height) + "L" + num_text(o.width) + "U" +
                 num_text(o.height);
}

// Until the tool itself lands, F8 returns to the menu at once.
void box_tool(Torv&) {}

}  // namespace torv
