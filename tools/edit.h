#pragma once
// F10 EDIT: moves or copies an object of the temporary graph file. The user
// points with the arrow inside an object's box and presses M or C; the
// object whose box holds the point (the oldest, when boxes overlap) goes
// through the placement dialog again.
//
// M takes the object out: TORVT.GRF becomes the work copy TORVX.GRF, every
// other object is drawn again and written to a new TORVT.GRF, and W in the
// dialog appends the moved object at its end (Esc drops it, which deletes
// it). TORVX.GRF stays open until the dialog has ended and is deleted only
// then, so that a run stopped at any moment leaves the old picture or the
// new one for the next start's recovery. C appends a copy 10 pixels right
// of and below the object. The tool repeats until Esc at the arrow.

#include "core/torv.h"

namespace torv {

void edit_tool(Torv& t);

// Whether the object's box, edges included, holds the point.
bool box_contains(const GraphObject& o, int px, int py);

}  // namespace torv
