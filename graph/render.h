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

// scale / 4 rounded to the nearest integer.
int magnification(int scale);

// Draws the object on the video memory alone: its colours are those of the
// screen state, which records the background and palette the screen takes,
// and a text line's glyph calls go to the glyph table. The watcher, if any,
// is told of every step the screen draws for it (and of nothing else).
void render_object(Video& video, ScreenState& colours, const GraphObject& o, const StringTable& glyphs,
                   DrawingWatcher* watcher = nullptr);

}  // namespace torv
