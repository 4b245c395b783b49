#include "graph/render.h"

#include <string>

#include "lang/numbers.h"

namespace torv {

namespace {

void apply_object_colours(Torv& t) {
  ScreenState& s = t.screen;
  if (s.background_colour == s.screen_background && s.palette == s.screen_palette) return;
  t.pc.video.set_background(s.background_colour);
  t.pc.video.set_palette(s.palette);
  s.screen_background = s.background_colour;
  s.screen_palette = s.palette;
}

void draw_ellipse_object(Torv& t, int k, RenderWatcher* watcher) {
  const GraphObject& o = t.object;
  const int rx = o.width * k / 2;
  const int ry = o.height * k / 2;
  const int r = ry < rx ? rx : ry;
  // rx = 0 gives an infinite (or undefined) aspect: a vertical line or a point.
  const double aspect = static_cast<double>(ry) / rx;
  if (watcher) watcher->ellipse(o.x + rx, o.y + ry, r, t.screen.drawing_colour, aspect);
  t.pc.video.draw_ellipse(o.x + rx, o.y + ry, r, t.screen.drawing_colour, aspect);
}

void draw_command_strings(Torv& t, RenderWatcher* watcher) {
  const GraphObject& o = t.object;
  auto draw = [&](std::string_view s, const StringTable* table) {
    if (watcher) watcher->commands(s, table);
    t.pc.video.draw_commands(s, table);
  };
  draw("BM" + num_text(o.x) + "," + num_text(o.y) + "C" + num_text(t.screen.drawing_colour) + "S" +
           num_text(o.scale),
       nullptr);
  const int first = o.kind == "W" ? 1 : 0;
  for (int i = first; i <= o.last_string && i < GraphObject::max_strings; ++i) draw(o.strings[i], &t.font.glyph);
}

}  // namespace

int magnification(int scale) { return (scale + 2) / 4; }

void render_object(Torv& t, RenderWatcher* watcher) {
  apply_object_colours(t);
  const GraphObject& o = t.object;
  const int k = magnification(o.scale);
  if (o.kind == "E") draw_ellipse_object(t, k, watcher);
  else draw_command_strings(t, watcher);
  for (const FillPoint& f : o.fills) {
    const int x = o.x + f.dx * k, y = o.y + f.dy * k;
    if (watcher) watcher->fill(x, y, f.fill_colour, t.screen.drawing_colour);
    t.pc.video.fill_region(x, y, f.fill_colour, t.screen.drawing_colour);
  }
}

}  // namespace torv
