#pragma once
// Readers of the shipped program files for the preview tool and the tests:
// a font file (widths and glyph strings, read with the program's own item
// reader; the cell sizes are the program's own font parameters) and the
// symbol library (record 1 and the group directories with
// each symbol's data records). They take the files as they are and leave
// every judgement to the caller.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "services/files/channels.h"
#include "tools/fonts.h"

namespace torv::program_files {

inline constexpr int glyph_count = 101;  // codes 32-132
inline constexpr int record_size = 128;

struct Font {
  std::vector<int> widths;  // codes 33-132, proportional fonts only
  std::vector<std::string> glyphs;

  // Where the glyph of code leaves the pen (the blank has no width entry;
  // its glyph says how far it goes).
  int advance(int n, int code) const {
    if (font_parameters(n).cell_width) return font_parameters(n).cell_width;
    return code == 32 ? 0 : widths[code - 33];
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
  return dir / ("TORV.FT" + std::to_string(n));
}

inline Font read_font(const std::filesystem::path& dir, int n) {
  const std::vector<ReadItem> items = read_items(font_path(dir, n));
  Font font;
  size_t i = 0;
  if (font_parameters(n).has_widths)
    for (; i < 100 && i < items.size(); ++i) font.widths.push_back(std::stoi(items[i].text));
  for (; i < items.size(); ++i) font.glyphs.push_back(items[i].text);
  return font;
}

inline int int16_at(const std::string& bytes, size_t offset) {
  const auto lo = static_cast<uint8_t>(bytes[offset]);
  const auto hi = static_cast<uint8_t>(bytes[offset + 1]);
  return static_cast<int16_t>(lo | hi << 8);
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
  const int count = int16_at(lib.bytes, 0);
  for (int g = 0; g < count && g < 39; ++g) lib.group_start.push_back(int16_at(lib.bytes, 2 + 2 * g));
  for (const int first : lib.group_start) {
    std::vector<Symbol> symbols;
    int end = 0;
    for (size_t at = static_cast<size_t>(first - 1) * record_size; at + 16 <= lib.bytes.size(); at += 16) {
      Symbol s{lib.bytes.substr(at, 10), int16_at(lib.bytes, at + 10), int16_at(lib.bytes, at + 12),
               int16_at(lib.bytes, at + 14), {}};
      if (s.name[0] == ' ') {
        end = s.start;
        break;
      }
      symbols.push_back(s);
    }
    for (size_t i = 0; i < symbols.size(); ++i) {
      const int next = i + 1 < symbols.size() ? symbols[i + 1].start : end;
      for (int r = symbols[i].start; r < next && r + first - 1 <= records; ++r)
        symbols[i].records.push_back(record(lib.bytes, r + first - 1));
    }
    lib.groups.push_back(symbols);
    lib.group_end.push_back(end);
  }
  return lib;
}

}  // namespace torv::program_files
