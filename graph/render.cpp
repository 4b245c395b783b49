/*
 * Turns one graph object into calls on the video: colours first, then the outline, then the fills.
 * The ellipse and the fill points share one whole magnification, while command strings carry the
 * scale itself to the interpreter. The screen state remembers the colours last set, so consecutive
 * objects with the same ones skip that step.
 */
#include "graph/render.h"

#include <string>

#include "lang/numbers.h"

namespace torv {

namespace {

void apply_object_colours(Video& video, ScreenState& s) {
  if (s.background_colour == s.screen_background && s.palette == s.screen_palette) return;
  video.set_background(s.background_colour);
  video.set_palette(s.palette);
  s.screen_background = s.background_colour;
  s.screen_palette = s.palette;
}

// Width 10, height 4 and k = 2 give rx = 10, ry = 4, r = 10 and aspect 0.4.
void draw_ellipse_object(Video& video, int colour, const GraphObject& o, int k) {
  const int rx = o.width * k / 2;
  const int ry = o.height * k / 2;
  const int r = ry < rx ? rx : ry;
  // rx = 0 gives an infinite (or undefined) aspect: a vertical line or a point.
  const double aspect = static_cast<double>(ry) / rx;
  video.draw_ellipse(o.x + rx, o.y + ry, r, colour, aspect);
}

void draw_command_strings(Video& video, int colour, const GraphObject& o, const StringTable& glyphs) {
  video.draw_commands("BM" + num_text(o.x) + "," + num_text(o.y) + "C" + num_text(colour) + "S" + num_text(o.scale),
                      nullptr);
  // String 0 of a text line is its plain text, not commands; its glyph strings start at 1.
  const int first = o.kind == "W" ? 1 : 0;
  for (int i = first; i <= o.last_string && i < GraphObject::max_strings; ++i)
    video.draw_commands(o.strings[i], &glyphs);
}

// The watcher for one object's drawing, taken off again however it ends.
class Watching {
 public:
  Watching(Video& video, DrawingWatcher* watcher) : video_(video), on_(watcher != nullptr) {
    if (on_) video_.watch_drawing(watcher);
  }
  ~Watching() {
    if (on_) video_.watch_drawing(nullptr);
  }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

 private:
  Video& video_;
  bool on_;
};

}  // namespace

// Scale 5 gives 1, 6 gives 2, and below 2 gives 0.
int magnification(int scale) { return (scale + 2) / 4; }

void render_object(Video& video, ScreenState& colours, const GraphObject& o, const StringTable& glyphs,
                   DrawingWatcher* watcher) {
  apply_object_colours(video, colours);
  // Set after the colours, so the watcher is not attached while they change.
  const Watching watching(video, watcher);
  const int colour = colours.drawing_colour;
  const int k = magnification(o.scale);
  if (o.kind == "E") draw_ellipse_object(video, colour, o, k);
  else draw_command_strings(video, colour, o, glyphs);
  // The outline must already stand, since its colour bounds each flood.
  for (const FillPoint& f : o.fills) {
    const int x = o.x + f.dx * k, y = o.y + f.dy * k;
    video.fill_region(x, y, f.fill_colour, colour);
  }
}

}  // namespace torv
