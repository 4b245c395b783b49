#pragma once
// BOX: an axis-parallel rectangle or an ellipse between two opposite
// corners picked with the pointer. D marks the first corner; at the second
// R makes the rectangle, one command string round its box, and E the
// ellipse, an object that keeps nothing but its box:
//
//   corners (40,30) and (90,50)  ->  x 40, y 30, width 50, height 20
//   rectangle strings[1]          =  "R 50D 20L 50U 20"
//
// An ellipse needs a box at least 2 pixels wide and high, since it is drawn
// from its half-axes and their ratio; E on a thinner box beeps and the user
// goes on choosing the second corner (R still makes the line).

#include "core/torv.h"

namespace torv {

enum class BoxShape { rectangle, ellipse };

void box_tool(Torv& t);

// Whether an ellipse can be made in the box of these corners.
bool ellipse_possible(int x1, int y1, int x2, int y2);

// Builds the box between the corners (x1, y1) and (x2, y2), given in
// either order, at scale 4 with last_string 1. An ellipse leaves the
// strings as they were; the graph file keeps none for it.
void build_box_object(GraphObject& o, BoxShape shape, int x1, int y1, int x2, int y2);

}  // namespace torv
