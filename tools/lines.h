#pragma once
// LINES: a connected figure of straight lines picked point by point with
// the pointer. Each point is drawn to (D) or only moved to (M) from the one
// before; U takes the last point back, Enter ends the figure. The figure
// becomes a drawing object whose command strings walk from the top-left
// corner of its box through every point with relative moves, so that the
// placement dialog can move, scale and flip it:
//
//   axis-parallel step   R10  L  D3  U      (the count left out when 1)
//   exact diagonal       F5  E  G2  H0      (H0: a draw that goes nowhere)
//   any other step       M+5,3  M-5,-3
//   pen up               B in front: BM+12,5  BR3
//
// Commands are packed into strings of at most 128 characters and never
// split. An object holds 20 command strings; a figure that would need more
// is refused point by point (add_line_point beeps) or, when it comes whole
// from elsewhere, ended at its last point that fits.
//
// build_line_object serves GEOM, the plotter's ellipses and digitizing
// too, and add_line_point the digitizing.

#include <string>
#include <string_view>

#include "core/torv.h"

namespace torv {

inline constexpr int max_line_points = 400;
inline constexpr int max_command_length = 128;
inline constexpr int max_command_strings = GraphObject::max_strings - 1;  // entries 1-20

void lines_tool(Torv& t);

// Instruction lines 0-8, which LINES and BOX share: how to pick the first
// point (line 3 names what it is) and the second.
void fill_two_point_instructions(InstructionLines& l, std::string_view first_point);

// The first point of a LINES figure or a box, once the tool has filled its
// instruction lines: shown on two displays, tool made current, the point
// picked with D and marked. Esc finishes the tool (back to the text
// screen): false.
bool pick_first_of_two(Torv& t, Tool tool);

// Adds a point at (x, y) for the key M or D and draws it on the preview: a
// dot for a move, a line from the previous point for a draw. An M after a
// move point replaces it, so moves in a row collapse into one; the first
// point is always a move. A point that would make the figure need more
// command strings than an object holds is refused with a beep: false.
bool add_line_point(Video& video, TextDisplay& text, PointList& p, char key, int x, int y);

// One step of a figure as a command, in the forms above; empty for a move
// that goes nowhere.
std::string line_command(int dx, int dy, bool draw);

// Builds the drawing object from points 1 to point_count: kind "D", the
// box's corner as x, y, its extents as width and height, an empty prefix
// and the command strings from entry 1. When the strings would not fit the
// object, point_count is cut to the points that do and false is returned.
bool build_line_object(PointList& p, GraphObject& o);

}  // namespace torv
