#include "machine/screen/cp437.h"

#include "cp437_font.inc"

namespace torv {

namespace {
constexpr char32_t table[256] = {
#include "machine/screen/cp437_table.inc"
};
}  // namespace

char32_t cp437_to_unicode(uint8_t code) { return table[code]; }

std::optional<uint8_t> unicode_to_cp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<uint8_t>(cp);
  for (int c = 0; c < 256; ++c)
    if (table[c] == cp) return static_cast<uint8_t>(c);
  return std::nullopt;
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    char32_t u = c == 0 ? U' ' : table[c];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

const std::array<uint8_t, 8>& glyph_8x8(uint8_t code) { return font_8x8[code]; }
const std::array<uint8_t, 16>& glyph_8x16(uint8_t code) { return font_8x16[code]; }

}  // namespace torv
