#include "graph/render.h"

#include <string>

#include "lang/numbers.h"

namespace torv {

namespace {

void apply_object_colours(Torv& t) {
  ScreenState& s = t.screen;
  if (s.background_colour == s.screen_background && s.palette == s.screen_palette) return;
  t.pc.set_background(s.background_colour);
  t.pc.set_palette(s.palette);
  s.screen_background = s.background_colour;
  s.screen_palette = s.palette;
}

void draw_ellipse_object(Torv& t, int k) {
  const GraphObject& o = t.object;
  const int rx = o.width * k / 2;
  const int ry = o.height * k / 2;
  const int r = ry < rx ? rx : ry;
  // rx = 0 gives an infinite (or undefined) aspect: a vertical line or a point.
  const double aspect = static_cast<double>(ry) / rx;
  t.pc.draw_ellipse(o.x + rx, o.y + ry, r, t.screen.drawing_colour, aspect);
}

void draw_command_strings(Torv& t) {
  const GraphObject& o = t.object;
  t.pc.draw_commands("BM" + num_text(o.x) + "," + num_text(o.y) + "C" + num_text(t.screen.drawing_colour) +
                     "S" + num_text(o.scale));
  const int first = o.kind == "W" ? 1 : 0;
  for (int i = first; i <= o.last_string && i < GraphObject::max_strings; ++i)
    t.pc.draw_commands(o.strings[i], &t.font.glyph);
}

}  // namespace

int magnification(int scale) { return (scale + 2) / 4; }

void render_object(Torv& t) {
  apply_object_colours(t);
  const GraphObject& o = t.object;
  const int k = magnification(o.scale);
  if (o.kind == "E") draw_ellipse_object(t, k);
  else draw_command_strings(t);
  for (const FillPoint& f : o.fills)
    t.pc.fill_region(o.x + f.dx * k, o.y + f.dy * k, f.fill_colour, t.screen.drawing_colour);
}

}  // namespace torv
