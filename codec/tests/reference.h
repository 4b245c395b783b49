// The format exactly as defined, one byte after the other: the checksums
// and the whole encoded text, to check the faster code of format.cpp
// against (used by the tests and the fuzz target).
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "codec/format.h"

namespace codec {

inline Checksums reference_checksums(std::span<const std::uint8_t> bytes) {
  Checksums sums;
  for (std::uint8_t b : bytes) {
    sums.e ^= b;
    sums.s += b + 1u;
    sums.r = std::rotl(sums.r, 1) + b;
  }
  return sums;
}

inline bool same_checksums(const Checksums& a, const Checksums& b) {
  return a.e == b.e && a.s == b.s && a.r == b.r;
}

inline std::string reference_hex(std::uint32_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdef"[value % 16]);
    value /= 16;
  } while (value != 0);
  return digits;
}

// The text kesu writes for the file: header, body lines, trailer.
inline std::string reference_text(std::span<const std::uint8_t> file, int line_length,
                                  std::string_view name) {
  std::string text = "xkesu Begin " + std::string(name) + "\r\n";
  std::basic_string<std::uint8_t> padded(file.begin(), file.end());
  padded.resize((file.size() + 3) / 4 * 4, 0);
  int column = 0;
  auto put_body_char = [&](char c) {
    text.push_back(c);
    if (++column == line_length) {
      text += "\r\n";
      column = 0;
    }
  };
  for (std::size_t at = 0; at < padded.size(); at += 4) {
    std::uint32_t w = std::uint32_t{padded[at]} << 24 | std::uint32_t{padded[at + 1]} << 16 |
                      std::uint32_t{padded[at + 2]} << 8 | padded[at + 3];
    if (w == 0) {
      put_body_char('z');
      continue;
    }
    for (std::uint32_t power : {52200625u, 614125u, 7225u, 85u, 1u}) {
      put_body_char(static_cast<char>('!' + w / power));
      w %= power;
    }
  }
  Checksums sums = reference_checksums(padded);
  auto count = static_cast<std::uint32_t>(file.size());
  return text + "\r\nxkesu End N " + std::to_string(count) + " " + reference_hex(count) + " E " +
         reference_hex(sums.e) + " S " + reference_hex(sums.s) + " R " + reference_hex(sums.r) +
         "\r\n\n";
}

}  // namespace codec
