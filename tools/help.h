#pragma once
// F1 in the editor: the second and third pages of the help file, one after
// the other. Esc after the first of them skips the second.

#include "core/torv.h"

namespace torv {

void show_help(Torv& t);

}  // namespace torv
