#include "readers/symbol_library.h"

#include <map>
#include <optional>
#include <string>

#include "readers/kept_files.h"
#include "readers/library_file.h"

namespace torv {

namespace {

[[noreturn]] void refuse(const std::string& what) {
  throw ServiceError(ErrorKind::other, std::string(library_name) + ": " + what);
}

// Keeps the records read only while the file is the one they came from.
void check_kept(Files& files, SymbolDirectory& d, RecordAccess access) {
  KeptFile<std::map<int, Record>>& kept = d.kept;
  const std::optional<FileStamp> stamp = stamp_now(files, library_name, kept);
  if (access == RecordAccess::read && stamp && stamp == kept.stamp) return;
  kept.contents.clear();
  kept.stamp = access == RecordAccess::read ? stamp : std::nullopt;
  kept.confirmed = false;
  d.kept_directories.clear();
}

Record library_record(Files& files, SymbolDirectory& d, int n) {
  std::map<int, Record>& records = d.kept.contents;
  if (const auto at = records.find(n); at != records.end()) return at->second;
  if (d.opening == SymbolDirectory::Opening::on_demand) {
    files.open_records(library_file, library_name, RecordAccess::read);
    d.opening = SymbolDirectory::Opening::opened_on_demand;
  }
  const Record r = files.get_record(library_file, n);
  if (d.kept.stamp) records.emplace(n, r);
  return r;
}

}  // namespace

void open_symbol_library(Files& files, SymbolDirectory& d, RecordAccess access) {
  check_kept(files, d, access);
  files.open_records(library_file, library_name, access);
}

// With nothing kept (the first read, or a file changed or gone) the file
// is opened at once, so that a missing library fails where it always did.
LibraryOnDemand::LibraryOnDemand(Files& files, SymbolDirectory& d) : files_(files), d_(d) {
  check_kept(files, d, RecordAccess::read);
  if (!d.kept.contents.empty()) {
    d.opening = SymbolDirectory::Opening::on_demand;
    return;
  }
  files.open_records(library_file, library_name, RecordAccess::read);
  d.opening = SymbolDirectory::Opening::opened_on_demand;
}

LibraryOnDemand::~LibraryOnDemand() {
  if (d_.opening == SymbolDirectory::Opening::opened_on_demand) files_.close_file(library_file);
  d_.opening = SymbolDirectory::Opening::by_caller;
}

void load_group_directory(Files& files, const Configuration& c, SymbolDirectory& d, int g) {
  if (g < 1 || g > c.group_count) refuse("there is no symbol group " + std::to_string(g));
  // A directory read from the kept records is built once.
  const auto kept = d.kept.stamp ? d.kept_directories.find(c.group_start_record[g]) : d.kept_directories.end();
  if (kept != d.kept_directories.end()) {
    d.dir_name = kept->second.dir_name;
    d.dir_start = kept->second.dir_start;
    d.dir_width = kept->second.dir_width;
    d.dir_height = kept->second.dir_height;
    d.count = static_cast<int>(d.dir_name.size());
    return;
  }
  const int base = c.group_start_record[g] - 1;
  // Reading past the end of the file fails in get_record, so the directory
  // ends short only when it holds too many symbols.
  const library::GroupDirectory dir = library::read_group_directory(
      base + 1, [&](int n) { return std::optional(library_record(files, d, n)); }, SymbolDirectory::max_symbols);
  if (!dir.complete)
    refuse("symbol group " + std::to_string(g) + " has more than " + std::to_string(SymbolDirectory::max_symbols) +
           " symbols");
  d.dir_name.clear();
  d.dir_width.clear();
  d.dir_height.clear();
  for (const library::DirectoryEntry& e : dir.symbols) {
    d.dir_name.push_back(e.name);
    d.dir_width.push_back(e.width);
    d.dir_height.push_back(e.height);
  }
  d.dir_start = library::data_starts(dir, base + 1);
  d.count = static_cast<int>(dir.symbols.size());
  if (d.kept.stamp) d.kept_directories[base + 1] = {d.dir_name, d.dir_start, d.dir_width, d.dir_height};
}

void load_symbol(Files& files, SymbolDirectory& d, GraphObject& o, int s) {
  const int records = d.dir_start[s + 1] - d.dir_start[s];
  if (records < 0 || records > SymbolDirectory::max_records)
    refuse("symbol \"" + excerpt(d.dir_name[s]) + "\" has " + std::to_string(records) + " data records");
  o.width = d.dir_width[s];
  o.height = d.dir_height[s];
  for (int i = 1; i <= records; ++i) {
    o.strings[i] = library::data_string(library_record(files, d, d.dir_start[s] + i - 1));
  }
  o.last_string = records;
}

}  // namespace torv
