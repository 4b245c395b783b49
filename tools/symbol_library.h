#pragma once
// The symbol library TORV.SYM: a file of 128-byte records whose record 1 is
// the device configuration and the group table, followed by each group's
// directory and its symbols' command strings.

#include "shell/torv.h"

namespace torv {

inline constexpr int library_file = 3;
inline constexpr const char* library_name = "TORV.SYM";

// Opens TORV.SYM as file 3 with 128-byte records.
void open_symbol_library(Torv& t);

}  // namespace torv
