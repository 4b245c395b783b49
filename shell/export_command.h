#pragma once
// torv --export IN OUT: the program started without a window or keys, up
// to its main menu, on a machine whose drive A: is the folder of IN, and
// the graphs of IN written out (export/). Messages go to standard error.

#include "export/export_graphs.h"
#include "machine/emulated_pc.h"

namespace torv {

// Returns the exit status: 0, or 1 when a file could not be read or
// written or the program files are unusable.
int run_export(MachineSetup setup, const ExportRequest& request);

}  // namespace torv
