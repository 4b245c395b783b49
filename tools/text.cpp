#include "tools/text.h"

namespace torv {

void text_tool(Torv&) {}

}  // namespace torv
