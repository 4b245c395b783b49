#include "tools/symbols.h"

namespace torv {

void symbols_tool(Torv&) {}

}  // namespace torv
