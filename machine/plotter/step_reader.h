#pragma once
// The step-language reader of plotter type 2 (IBM XY/749, XY/750), in
// steps of 0.1 mm. A line starting with character 1 sets the plotter up;
// characters 17 and 48 ask for the status, answered with character 1
// (ready) once it is set up; "a/bK" moves to a step position, "a/bJ" by a
// pair of steps, H lifts and I lowers the pen, "F n" takes pen n; "?"
// waits for a digitized point and a "0" line then reports it, the X step
// in 6 characters and the Y step in 5.
//
// The emulated plotter feeds it every byte it receives; the fuzz target
// feeds it directly.

#include <memory>
#include <string>

#include "machine/plotter/digitizer.h"
#include "machine/plotter/plotter_reader.h"

namespace torv {

std::unique_ptr<PlotterReader> make_step_reader(StrokeSink& sheet, std::string& replies, Digitizer& digitizer);

}  // namespace torv
