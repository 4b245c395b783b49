// Build-time converter: reads two gzip-compressed PC console fonts (PSF1 or
// PSF2 with a Unicode table), one 8x16 and one 8x8, picks the glyph of every
// code page 437 character through the Unicode table and writes them as C++
// array initialisers for the emulated adapter's character generator.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char32_t cp437[256] = {
#include "machine/screen/cp437_table.inc"
};

std::vector<uint8_t> read_gzip(const char* path) {
  gzFile f = gzopen(path, "rb");
  if (!f) throw std::runtime_error(std::string("cannot open ") + path);
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return data;
}

struct Font {
  int height = 0;
  int glyph_bytes = 0;
  const uint8_t* glyphs = nullptr;
  std::map<char32_t, int> index;  // code point -> glyph number
};

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return d.at(at) | d.at(at + 1) << 8 | d.at(at + 2) << 16 | uint32_t(d.at(at + 3)) << 24;
}

// Decodes one UTF-8 sequence of the PSF2 table; returns 0 on a marker byte.
char32_t utf8_at(const std::vector<uint8_t>& d, size_t& at) {
  uint8_t b = d.at(at++);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  char32_t cp = b & (0x3F >> extra);
  while (extra-- > 0) cp = cp << 6 | (d.at(at++) & 0x3F);
  return cp;
}

Font parse(const std::vector<uint8_t>& d) {
  Font font;
  size_t table = 0;
  int count = 0;
  bool has_table = false;
  if (d.size() > 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    has_table = d[2] & 2;
    font.glyph_bytes = font.height = d[3];
    font.glyphs = d.data() + 4;
    table = 4 + size_t(count) * font.glyph_bytes;
    for (int g = 0; has_table && g < count; ++g) {
      for (;;) {
        char32_t u = d.at(table) | d.at(table + 1) << 8;
        table += 2;
        if (u == 0xFFFF) break;
        if (u != 0xFFFE) font.index.emplace(u, g);
      }
    }
  } else if (d.size() > 32 && le32(d, 0) == 0x864AB572) {
    uint32_t header = le32(d, 8), flags = le32(d, 12);
    count = int(le32(d, 16));
    font.glyph_bytes = int(le32(d, 20));
    font.height = int(le32(d, 24));
    if (le32(d, 28) != 8) throw std::runtime_error("font is not 8 pixels wide");
    font.glyphs = d.data() + header;
    table = header + size_t(count) * font.glyph_bytes;
    has_table = flags & 1;
    for (int g = 0; has_table && g < count; ++g) {
      while (d.at(table) != 0xFF) {
        if (d.at(table) == 0xFE) {  // combining sequences are of no use here
          while (d.at(table) != 0xFF) ++table;
          break;
        }
        font.index.emplace(utf8_at(d, table), g);
      }
      ++table;
    }
  } else {
    throw std::runtime_error("not a PSF font");
  }
  if (!has_table) throw std::runtime_error("font has no Unicode table");
  return font;
}

int glyph_for(const Font& f, int code) {
  char32_t u = code == 0 ? U' ' : cp437[code];
  if (auto it = f.index.find(u); it != f.index.end()) return it->second;
  if (auto it = f.index.find(U'?'); it != f.index.end()) return it->second;
  return 0;
}

void write_font(std::ofstream& out, const char* name, const Font& f, int rows) {
  if (f.height != rows) throw std::runtime_error(std::string(name) + ": wrong glyph height");
  out << "constexpr std::array<std::array<uint8_t, " << rows << ">, 256> " << name << " = {{\n";
  for (int code = 0; code < 256; ++code) {
    const uint8_t* g = f.glyphs + size_t(glyph_for(f, code)) * f.glyph_bytes;
    out << "  {{";
    for (int r = 0; r < rows; ++r) out << (r ? "," : "") << int(g[r]);
    out << "}},\n";
  }
  out << "}};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: psf_to_cp437 FONT8x16.psf.gz FONT8x8.psf.gz OUT.inc\n");
    return 2;
  }
  try {
    auto big = read_gzip(argv[1]);
    auto small = read_gzip(argv[2]);
    std::ofstream out(argv[3]);
    out << "// Generated from " << argv[1] << " and " << argv[2] << "; do not edit.\n";
    write_font(out, "font_8x16", parse(big), 16);
    write_font(out, "font_8x8", parse(small), 8);
    if (!out) throw std::runtime_error("cannot write output");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "psf_to_cp437: %s\n", e.what());
    return 1;
  }
  return 0;
}
