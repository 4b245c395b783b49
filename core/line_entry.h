#pragma once
// Typed answers: every answer in the program is read by line_entry, which
// echoes keys at the cursor, handles Backspace, ends on Enter or Esc, limits
// the length and, unless entry_keep_case is set, turns letters into
// capitals. filter_key applies the same Esc test and case rule to one key.

#include "core/torv.h"

namespace torv {

void filter_key(Torv& t);
void line_entry(Torv& t);

}  // namespace torv
