#include "graph/edit.h"

namespace torv {

void edit_tool(Torv&) {}

}  // namespace torv
