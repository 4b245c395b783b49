#include "tools/symbol_library.h"

namespace torv {

void open_symbol_library(Torv& t) { t.pc.open_records(library_file, library_name); }

}  // namespace torv
