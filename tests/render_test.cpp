// Drawing objects on the graphics screen, checked pixel by pixel.

#include "graph/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "graph/graph_file.h"
#include "lang/command_interpreter.h"
#include "lang/mirror.h"
#include "tests/support/graph_fixtures.h"

namespace torv::test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The colour is dropped: a set of places compares equal whatever order or colour they were drawn
// in.
Pixels lit(const EmulatedPc& pc) {
  Pixels p;
  for (int y = 0; y < VideoMemory::height; ++y)
    for (int x = 0; x < VideoMemory::width; ++x)
      if (pc.video().pixel(x, y) != 0) p.insert({x, y});
  return p;
}

// Both ends are included, so a box 30 wide covers 31 columns; corners put in twice count once.
Pixels rectangle(int x1, int y1, int x2, int y2) {
  Pixels p;
  for (int x = x1; x <= x2; ++x) p.insert({x, y1}), p.insert({x, y2});
  for (int y = y1; y <= y2; ++y) p.insert({x1, y}), p.insert({x2, y});
  return p;
}

// The object is reset first, so nothing carries over from an earlier one. Its x and y are left at
// their defaults, which put the corner at (100, 60) in the tests that set no place of their own.
void make(Torv& t, const std::string& kind, int width, int height, int scale) {
  GraphObject& o = t.object;
  o = GraphObject{};
  o.kind = kind;
  o.width = width;
  o.height = height;
  o.scale = scale;
  t.screen.drawing_colour = 3;
  // With background and palette equal to what the screen was last set to, drawing leaves the
  // adapter's colours alone.
  t.screen.background_colour = t.screen.screen_background;
  t.screen.palette = t.screen.screen_palette;
}

void make_box(Torv& t, int scale) {
  make(t, "D", 30, 20, scale);
  t.object.last_string = 1;
  // The path returns to its start, which the fill tests need: a gap would let the colour through.
  // String 0 stays empty, and last_string is the index of the last string, not a count.
  t.object.strings[1] = "R 30D 20L 30U 20";
}

TEST(Render, BoxOutlineFromTheObjectsCorner) {
  struct Case {
    int scale;
    Pixels expected;
  };
  // The scale counts in quarters: at 4 the box is 30 by 20, at 8 it is 30 * 8 / 4 = 60 by 40,
  // ending at (160, 100).
  const std::vector<Case> cases = {{4, rectangle(100, 60, 130, 80)}, {8, rectangle(100, 60, 160, 100)}};
  for (const Case& c : cases) {
    Desk d;
    make_box(d.t(), c.scale);
    render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
    EXPECT_EQ(lit(d.pc()), c.expected) << c.scale;
    EXPECT_EQ(d.pc().video().pixel(100, 60), 3);
  }
}

TEST(Render, EllipseJustFitsItsBox) {
  struct Case {
    int width, height, scale;
    int left, right, top, bottom;  // extreme lit columns and rows
  };
  // The half-axes are whole numbers, so an odd width loses its half: 7 / 2 = 3 gives columns 100
  // to 106, and a width of 1 gives a half-axis of 0 and so a single column.
  const std::vector<Case> cases = {
      {30, 20, 8, 100, 160, 60, 100},  // half-axes 30 and 20 around (130, 80)
      {7, 6, 4, 100, 106, 60, 66},     // half-axis 7 / 2 = 3 around (103, 63)
      {20, 30, 4, 100, 120, 60, 90},   // taller than wide
      {1, 10, 4, 100, 100, 60, 70},    // too narrow: a vertical line
      {1, 1, 4, 100, 100, 60, 60},     // a point
  };
  for (const Case& c : cases) {
    Desk d;
    make(d.t(), "E", c.width, c.height, c.scale);
    render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
    const Pixels p = lit(d.pc());
    ASSERT_FALSE(p.empty());
    // The limits start beyond the screen, so the first lit pixel replaces all four. Only the
    // outermost columns and rows are compared, not the curve between them.
    int left = 999, right = -1, top = 999, bottom = -1;
    for (auto [x, y] : p) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(std::tie(left, right, top, bottom), std::tie(c.left, c.right, c.top, c.bottom))
        << c.width << "x" << c.height << " at " << c.scale;
  }
}

TEST(Render, TextObjectDrawsItsGlyphsNotItsText) {
  Desk d;
  GraphObject& o = d.t().object;
  make(d.t(), "W", 15, 9, 4);
  o.x = 10;
  o.y = 20;
  d.t().font.glyph[33] = "NU2BR8";  // "A": a stroke up from the baseline
  o.strings[0] = "RRRR";            // never drawn, though it is a command string
  // The pen goes down 6 from y = 20 to the baseline at 26. Each glyph draws up to 24, returns
  // because of the N, and moves 8 right, so the strokes stand at x = 10 and x = 18.
  o.strings[1] = "BD 6X" + string_reference(33) + "X" + string_reference(33);
  o.last_string = 1;
  render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
  EXPECT_EQ(lit(d.pc()), (Pixels{{10, 24}, {10, 25}, {10, 26}, {18, 24}, {18, 25}, {18, 26}}));
}

TEST(Render, FlippedDrawingLandsInTheSameBox) {
  Desk d;
  make(d.t(), "D", 10, 5, 4);
  GraphObject& o = d.t().object;
  o.last_string = 1;
  o.strings[1] = "R 10D 5";
  render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
  const Pixels before = lit(d.pc());

  Desk flipped;
  make(flipped.t(), "D", 10, 5, 4);
  GraphObject& f = flipped.t().object;
  f.last_string = 1;
  // The mirrored drawing runs leftwards, so it has to start at the right edge, x = 110. The mirror
  // must leave this string as it is: turned round, it would start the pen at 90 and the drawing
  // would miss its box.
  f.strings[0] = "BR 10";
  f.strings[1] = "R 10D 5";
  mirror_command_strings(f);
  render_object(flipped.t().pc.video, flipped.t().screen, flipped.t().object, flipped.t().font.glyph);
  Pixels mirrored;
  // Left and right edge add up to 210, so x becomes 210 - x: the downstroke at 110 lands at 100.
  for (auto [x, y] : before) mirrored.insert({2 * 100 + 10 - x, y});
  EXPECT_EQ(lit(flipped.pc()), mirrored);
}

TEST(Render, FillPointsComeAfterTheOutlineAndFollowTheScale) {
  Desk d;
  make_box(d.t(), 8);
  // Colour 1 at (5, 5) from the corner; at scale 8 that doubles to (10, 10), the pixel (110, 70).
  d.t().object.fills = {{1, 5, 5}};
  render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
  const VideoMemory& vm = d.pc().video();
  EXPECT_EQ(vm.pixel(110, 70), 1);
  EXPECT_EQ(vm.pixel(159, 99), 1);
  EXPECT_EQ(vm.pixel(160, 100), 3);
  // A fill made before the outline would have nothing to stop it and would reach this pixel.
  EXPECT_EQ(vm.pixel(161, 100), 0);
  EXPECT_EQ(vm.pixel(99, 59), 0);
}

TEST(Render, FillPointOutsideEveryOutlineFloodsToTheScreenBorder) {
  Desk d;
  make_box(d.t(), 4);
  // The point is (90, 50), up and left of the box, so the outline keeps the colour out of the box
  // instead of in it.
  d.t().object.fills = {{2, -10, -10}};
  render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
  const VideoMemory& vm = d.pc().video();
  EXPECT_EQ(vm.pixel(0, 0), 2);
  EXPECT_EQ(vm.pixel(319, 199), 2);
  EXPECT_EQ(vm.pixel(100, 60), 3);
  EXPECT_EQ(vm.pixel(115, 70), 0);  // inside the box
}

TEST(Render, ScreenColoursChangeOnlyForAnotherBackgroundOrPalette) {
  struct Case {
    int background, palette;
    int screen_background, screen_palette;  // the pc's afterwards
  };
  // The screen was last set to background 9, palette 0, and the adapter
  // shows 5 / 1 from elsewhere: only a change is applied.
  const std::vector<Case> cases = {{9, 0, 5, 1}, {4, 0, 4, 0}, {9, 1, 9, 1}};
  for (const Case& c : cases) {
    Desk d;
    d.t().screen.screen_background = 9;
    d.t().screen.screen_palette = 0;
    d.pc().devices().video.set_background(5);
    d.pc().devices().video.set_palette(1);
    make_box(d.t(), 4);
    // This has to follow make_box, which sets both colours to the screen's own.
    d.t().screen.background_colour = c.background;
    d.t().screen.palette = c.palette;
    render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
    EXPECT_EQ(d.pc().background(), c.screen_background) << c.background << "/" << c.palette;
    EXPECT_EQ(d.pc().palette(), c.screen_palette);
    EXPECT_EQ(d.t().screen.screen_background, c.background);
    EXPECT_EQ(d.t().screen.screen_palette, c.palette);
  }
}

TEST(Render, MalformedStringStopsAtItsFaultAndTheNextIsDrawn) {
  Desk d;
  make(d.t(), "1", 20, 20, 4);
  GraphObject& o = d.t().object;
  o.last_string = 2;
  // R2 draws to x = 102, then Q ends the string and R5 is never drawn. The next string goes on
  // from where the pen stopped, so D2 runs down from (102, 60).
  o.strings[1] = "R2Q R5";
  o.strings[2] = "D2";
  render_object(d.t().pc.video, d.t().screen, d.t().object, d.t().font.glyph);
  EXPECT_EQ(lit(d.pc()), (Pixels{{100, 60}, {101, 60}, {102, 60}, {102, 61}, {102, 62}}));
}

}  // namespace
}  // namespace torv::test
