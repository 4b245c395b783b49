#pragma once
// EDIT (F10): move or copy an object drawn before, rewriting the temporary graph file.

#include "core/torv.h"

namespace torv {

void edit_tool(Torv& t);

}  // namespace torv
