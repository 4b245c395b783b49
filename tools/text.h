#pragma once
// TEXT (F6): a line of text in one of the five vector fonts, placed as a text object.

#include "core/torv.h"

namespace torv {

void text_tool(Torv& t);

}  // namespace torv
