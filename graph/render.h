#pragma once
// Drawing the current object on the graphics screen: the screen takes the
// object's background and palette when they differ from the colours last
// set, then an ellipse is drawn inscribed in the object's box, and every
// other kind as its command strings from a pen-up move to the box's corner
// in the object's colour and scale, text lines through the loaded glyph
// table. Fill points come last, each flooding up to the object's colour.
//
// Command strings are scaled by the interpreter (scale / 4); the ellipse
// and the fill points by the whole magnification k = scale / 4 rounded. A
// malformed string (from a damaged font or library) is drawn up to its
// fault and the next string follows. A box narrower than 2 pixels after
// scaling gives a vertical line (or a point) for an ellipse.

#include <string_view>

#include "core/torv.h"

namespace torv {

// Told of every drawing step of render_object just before the screen does
// it, so that an export can follow the picture as shapes, not pixels.
class RenderWatcher {
 public:
  virtual ~RenderWatcher() = default;
  virtual void commands(std::string_view s, const StringTable* table) = 0;
  virtual void ellipse(int cx, int cy, int r, int colour, double aspect) = 0;
  virtual void fill(int x, int y, int fill_colour, int border_colour) = 0;
};

// scale / 4 rounded to the nearest integer.
int magnification(int scale);

// Draws the object on the video memory alone: its colours are those of the
// screen state, which records the background and palette the screen takes,
// and a text line's glyph calls go to the glyph table.
void render_object(Video& video, ScreenState& colours, const GraphObject& o, const StringTable& glyphs,
                   RenderWatcher* watcher = nullptr);

}  // namespace torv
