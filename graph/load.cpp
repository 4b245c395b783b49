#include "graph/load.h"

namespace torv {

void load_graph_file(Torv&) {}

}  // namespace torv
