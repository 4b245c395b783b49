#pragma once
// Main menu choice 2, "Send graph file(s) to a plotter": the dialog
// (horizontal or vertical output, the graph file, in vertical output an
// optional second file for the other half of the sheet, the pen velocity
// for HP-GL plotters), then the objects of the file or files sent through
// the configured plotter's command set, and the end of the run. Every way
// out closes all files and goes back to the main menu; with no plotter
// configured it returns at once.

#include "core/torv.h"

namespace torv {

void plot_graph_files(Torv& t);

}  // namespace torv
