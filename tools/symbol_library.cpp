#include "tools/symbol_library.h"

#include <string>

namespace torv {

namespace {

constexpr int entry_size = 16;
constexpr int entries_per_record = 8;
constexpr int name_length = 10;

int record_int(const Record& r, int at) {  // at counts from 0
  return static_cast<int16_t>(r[at] | r[at + 1] << 8);
}

[[noreturn]] void refuse(const std::string& what) {
  throw ServiceError(ErrorKind::other, std::string(library_name) + ": " + what);
}

}  // namespace

void open_symbol_library(Torv& t, RecordAccess access) { t.pc.open_records(library_file, library_name, access); }

void load_group_directory(Torv& t, int g) {
  if (g < 1 || g > t.config.group_count) refuse("there is no symbol group " + std::to_string(g));
  SymbolDirectory& d = t.symbols;
  d.dir_name.clear();
  d.dir_start.clear();
  d.dir_width.clear();
  d.dir_height.clear();
  d.count = 0;
  const int base = t.config.group_start_record[g] - 1;
  for (int r = base + 1;; ++r) {
    const Record rec = t.pc.get_record(library_file, r);
    for (int p = 0; p < entry_size * entries_per_record; p += entry_size) {
      d.dir_start.push_back(record_int(rec, p + 10) + base);
      if (rec[p] == ' ') return;
      if (d.count == SymbolDirectory::max_symbols)
        refuse("symbol group " + std::to_string(g) + " has more than " +
               std::to_string(SymbolDirectory::max_symbols) + " symbols");
      d.dir_name.emplace_back(reinterpret_cast<const char*>(&rec[p]), name_length);
      d.dir_width.push_back(record_int(rec, p + 12));
      d.dir_height.push_back(record_int(rec, p + 14));
      ++d.count;
    }
  }
}

void load_symbol(Torv& t, int s) {
  const SymbolDirectory& d = t.symbols;
  GraphObject& o = t.object;
  const int records = d.dir_start[s + 1] - d.dir_start[s];
  if (records < 0 || records > SymbolDirectory::max_records)
    refuse("symbol \"" + d.dir_name[s] + "\" has " + std::to_string(records) + " data records");
  o.width = d.dir_width[s];
  o.height = d.dir_height[s];
  for (int i = 1; i <= records; ++i) {
    const Record rec = t.pc.get_record(library_file, d.dir_start[s] + i - 1);
    o.strings[i].assign(reinterpret_cast<const char*>(rec.data()), rec.size());
  }
  o.last_string = records;
}

}  // namespace torv
