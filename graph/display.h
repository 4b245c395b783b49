#pragma once
// Main menu choice 4: graph files shown on the graphics screen without
// changing them. The typed name is taken as a graph list file (.GFL) when
// there is one, otherwise as a single graph file (.GRF). Each graph is
// drawn object by object on a cleared screen, then the display waits: Enter
// goes on with the next graph, Esc stops, and F2 prints the picture while
// the graph was read without error. With two displays the wait prompt is on
// the text display; with one the picture stays alone on the screen.
//
// A missing or damaged graph file in a list does not end the list; an
// empty name asks for the name again.

#include "core/torv.h"

namespace torv {

void display_graphs(Torv& t);

}  // namespace torv
