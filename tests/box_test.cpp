// BOX: the rectangle and ellipse objects made from two corners.

#include "tools/box.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace torv::test {
namespace {

TEST(BuildBoxObject, CornersInEitherOrderGiveTheSameRectangle) {
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{40, 30, 90, 50}, {90, 50, 40, 30},
                                                                       {40, 50, 90, 30}}) {
    GraphObject o;
    o.scale = 12;
    build_box_object(o, BoxShape::rectangle, x1, y1, x2, y2);
    EXPECT_EQ(o.kind, "D");
    EXPECT_EQ(std::vector<int>({o.x, o.y, o.width, o.height, o.scale, o.last_string}),
              std::vector<int>({40, 30, 50, 20, 4, 1}));
    EXPECT_EQ(o.strings[0], "");
    EXPECT_EQ(o.strings[1], "R 50D 20L 50U 20");
  }
}

TEST(BuildBoxObject, CornersOnOneVerticalMakeALine) {
  GraphObject o;
  build_box_object(o, BoxShape::rectangle, 70, 40, 70, 20);
  EXPECT_EQ(o.strings[1], "R 0D 20L 0U 20");
  EXPECT_FALSE(ellipse_possible(70, 40, 70, 20));
}

TEST(BuildBoxObject, EllipseKeepsOnlyItsBox) {
  GraphObject o;
  o.strings[0] = "BR 5";
  o.strings[1] = "R5";
  build_box_object(o, BoxShape::ellipse, 90, 50, 40, 30);
  EXPECT_EQ(o.kind, "E");
  EXPECT_EQ(std::vector<int>({o.x, o.y, o.width, o.height, o.last_string}), std::vector<int>({40, 30, 50, 20, 1}));
  EXPECT_EQ(o.strings[1], "R5");
}

TEST(BuildBoxObject, EllipseNeedsTwoPixelsEachWay) {
  EXPECT_TRUE(ellipse_possible(10, 10, 12, 12));
  EXPECT_TRUE(ellipse_possible(12, 12, 10, 10));
  EXPECT_FALSE(ellipse_possible(10, 10, 11, 40));
  EXPECT_FALSE(ellipse_possible(10, 10, 40, 11));
  EXPECT_FALSE(ellipse_possible(10, 10, 10, 10));
}

}  // namespace
}  // namespace torv::test
