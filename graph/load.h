#pragma once
// FILE (F4): objects taken from another graph file into the picture, each through the placement dialog.

#include "core/torv.h"

namespace torv {

void load_graph_file(Torv& t);

}  // namespace torv
