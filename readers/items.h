#pragma once
// Items read from the program's text files where a number belongs.

#include <optional>

#include "machine/files/files.h"

namespace torv {

// The value of an item read where a number belongs: an unquoted optional
// sign and digits within the 16-bit signed range, or nothing.
std::optional<int> item_number(const ReadItem& item);

}  // namespace torv
