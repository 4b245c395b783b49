#pragma once
// The editor's function-key menu (main menu choice 1): a box of the ten
// tools on the text screen, F1-F10 each starting one, the menu drawn afresh
// (with the object count on row 25) whenever a tool returns. Esc leaves the
// editor through the erase-or-rename dialog of the session; editor_menu
// returns when that dialog ends in the main menu.

#include "core/torv.h"

namespace torv {

void editor_menu(Torv& t);

}  // namespace torv
