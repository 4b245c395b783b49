#pragma once
// F7 SYMBOLS: a symbol from the library. The user picks one of the six
// groups, then a symbol from the group's numbered list (five to a row); the
// symbol becomes the current object at double size and goes through the
// placement dialog, after which the same group's list comes back. Esc at
// the list goes back to the groups, Esc there back to the menu. The library
// stays open as file 3 while the tool runs, and a group's directory is read
// again only when another group is chosen.

#include <string>

#include "core/torv.h"

namespace torv {

void symbols_tool(Torv& t);

// Entry i (0-based) of the loaded directory as the symbol list shows it,
// 16 characters: the number right-aligned in two places, ". ", the name and
// two blanks.
std::string symbol_list_entry(const SymbolDirectory& d, int i);

}  // namespace torv
