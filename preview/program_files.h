#pragma once
// Readers of the shipped program files for the preview tool and the tests:
// a font file (read with the program's own font reader, straight from the
// file rather than through a machine) and the
// symbol library (record 1 and the group directories with
// each symbol's data records). They take the files as they are and leave
// every judgement to the caller.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/files/channels.h"
#include "readers/fonts.h"
#include "readers/library_file.h"

namespace torv::program_files {

inline constexpr int glyph_count = FontFile::glyph_count;  // codes 32-132
inline constexpr int record_size = library::record_size;

// A font file as the program reads it, and whatever items follow its last
// glyph (which the program never reads).
struct Font : FontFile {
  size_t items_after = 0;

  // Where the glyph of code leaves the pen (the blank has no width entry;
  // its glyph says how far it goes).
  int advance(int n, int code) const {
    if (font_parameters(n).cell_width) return font_parameters(n).cell_width;
    return code == 32 ? 0 : widths[code - 32];
  }
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<ReadItem> read_items(const std::filesystem::path& path) {
  std::istringstream in(read_bytes(path));
  ItemReader reader(in);
  std::vector<ReadItem> items;
  while (!reader.at_end()) items.push_back(reader.next());
  return items;
}

inline std::filesystem::path font_path(const std::filesystem::path& dir, int n) {
  return dir / font_file_name(n);
}

// Throws as the program's reader does for a file that ends early or holds
// a width that is no width.
inline Font read_font(const std::filesystem::path& dir, int n) {
  std::istringstream in(read_bytes(font_path(dir, n)));
  ItemReader reader(in);
  Font font;
  static_cast<FontFile&>(font) = read_font_file(n, [&] { return reader.next(); });
  for (; !reader.at_end(); reader.next()) ++font.items_after;
  return font;
}

struct Symbol {
  std::string name;  // 10 characters, blanks included
  int start;         // first data record, counted from the directory's first record
  int width, height;  // box at natural size, pixels
  std::vector<std::string> records;
};

struct Library {
  std::string bytes;  // the whole file
  std::vector<int> group_start;  // record numbers from 1
  std::vector<std::vector<Symbol>> groups;
  std::vector<int> group_end;  // start field of each group's terminating entry
};

inline std::string record(const std::string& bytes, int number) {
  return bytes.substr(static_cast<size_t>(number - 1) * record_size, record_size);
}

// Reads the directories as the SYMBOLS tool does; a directory that runs off
// the end of the file ends its group there.
inline Library read_library(const std::filesystem::path& path) {
  Library lib;
  lib.bytes = read_bytes(path);
  const int records = static_cast<int>(lib.bytes.size() / record_size);
  const auto get = [&](int n) -> std::optional<Record> {
    if (n < 1 || n > records) return std::nullopt;
    Record r;
    const std::string bytes = record(lib.bytes, n);
    std::copy(bytes.begin(), bytes.end(), r.begin());
    return r;
  };
  const std::optional<Record> first = get(1);
  if (!first) return lib;
  const int count = library::group_count(*first);
  for (int g = 1; g <= count && g <= library::max_groups; ++g)
    lib.group_start.push_back(library::group_start_record(*first, g));
  for (const int start : lib.group_start) {
    const library::GroupDirectory dir = library::read_group_directory(start, get, SIZE_MAX);
    const std::vector<int> data = library::data_starts(dir, start);
    std::vector<Symbol> symbols;
    for (size_t i = 0; i < dir.symbols.size(); ++i) {
      const library::DirectoryEntry& e = dir.symbols[i];
      Symbol s{e.name, e.start, e.width, e.height, {}};
      for (int r = data[i]; r < data[i + 1] && r <= records; ++r) s.records.push_back(record(lib.bytes, r));
      symbols.push_back(s);
    }
    lib.groups.push_back(symbols);
    lib.group_end.push_back(dir.end);
  }
  return lib;
}

}  // namespace torv::program_files
