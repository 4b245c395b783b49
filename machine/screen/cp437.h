#pragma once
// Code page 437, the character set of the emulated PC: each of the 256 codes
// as a Unicode code point (codes 0-31 and 127 as the adapter's glyphs, not
// as controls), conversions to and from UTF-8, and the adapter's 8x8 and
// 8x16 glyph bitmaps (converted at build time from a console font).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torv {

char32_t cp437_to_unicode(uint8_t code);
std::optional<uint8_t> unicode_to_cp437(char32_t cp);

// The text as UTF-8, one code page 437 character at a time.
std::string cp437_to_utf8(std::string_view text);

// Glyph rows, top row first, leftmost pixel in the highest bit.
const std::array<uint8_t, 8>& glyph_8x8(uint8_t code);
const std::array<uint8_t, 16>& glyph_8x16(uint8_t code);

}  // namespace torv
