#include "tests/support/graph_fixtures.h"


#include "shell/configuration.h"
#include "tests/support/test_machine.h"

namespace torv::test {

namespace {

constexpr int record_size = 128;
constexpr int entries_per_record = 8;

void put_int(std::string& rec, int at, int v) {
  rec[at] = static_cast<char>(v & 0xFF);
  rec[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// A group's directory records followed by its data records.
std::string group_records(const std::vector<FixtureSymbol>& symbols) {
  const int dir_records = static_cast<int>(symbols.size()) / entries_per_record + 1;
  std::string dir(dir_records * record_size, ' ');
  std::string data;
  int start = dir_records + 1;  // counted from the directory's first record
  for (size_t i = 0; i <= symbols.size(); ++i) {
    std::string entry(16, ' ');
    put_int(entry, 10, start);
    if (i < symbols.size()) {
      entry.replace(0, 10, padded(symbols[i].name, 10));
      put_int(entry, 12, symbols[i].width);
      put_int(entry, 14, symbols[i].height);
      for (const std::string& r : symbols[i].records) data += padded(r, record_size);
      start += static_cast<int>(symbols[i].records.size());
    }
    dir.replace(i * 16, 16, entry);
  }
  return dir + data;
}

}  // namespace

std::string font_fixture(int n, const std::map<int, std::string>& glyphs, const std::map<int, int>& widths) {
  std::string text;
  if (n > 2) {
    for (int code = 33; code <= 132; ++code) {
      const auto w = widths.find(code);
      const bool line_end = code % 10 == 0 || code == 132;
      text += std::to_string(w == widths.end() ? glyph_advance : w->second) + (line_end ? "\r\n" : ",");
    }
  }
  for (int code = 32; code <= 132; ++code) {
    const auto g = glyphs.find(code);
    text += "\"" + (g == glyphs.end() ? "BR" + std::to_string(glyph_advance) : g->second) + "\"\r\n";
  }
  return text;
}

std::string library_with(const std::vector<std::vector<FixtureSymbol>>& groups, const std::string& settings) {
  std::string config(record_size, '\0');
  put_int(config, 0, 6);
  config.replace(80, 48, padded(settings, 48));
  std::string body;
  int next_record = 2;
  for (int g = 1; g <= 6; ++g) {
    const std::vector<FixtureSymbol> none;
    const auto& symbols = g <= static_cast<int>(groups.size()) ? groups[g - 1] : none;
    put_int(config, 2 * g, next_record);
    const std::string records = group_records(symbols);
    body += records;
    next_record += static_cast<int>(records.size()) / record_size;
  }
  return config + body;
}

std::string line(const std::string& items) { return items + "\r\n"; }

Desk::Desk(const std::string& keys) {
  setup.program_dir = path();
  setup.working_dir = path();
  write_file("TORV.SYM", library_fixture("ANNN0"));
  restart(keys);
}

Desk::~Desk() = default;

void Desk::restart(const std::string& keys) {
  torv_.reset();
  pc_.reset();
  host_ = std::make_unique<ScriptHost>(parse_key_script(keys), path());
  pc_ = std::make_unique<EmulatedPc>(setup, *host_);
  torv_ = std::make_unique<Torv>(*pc_);
  read_configuration(*torv_);
}

void Desk::use_library(const std::string& library) {
  write_file("TORV.SYM", library);
  read_configuration(*torv_);
}

}  // namespace torv::test
