#pragma once
// SYMBOLS (F7): a symbol chosen from the library, placed as a symbol object.

#include "core/torv.h"

namespace torv {

void symbols_tool(Torv& t);

}  // namespace torv
