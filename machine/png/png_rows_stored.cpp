#include "machine/png/png_rows.h"

#include <array>
#include <string>
#include <vector>

namespace torv {

namespace {

void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(v >> shift));
}

uint32_t crc32(const std::string& bytes, size_t from) {
  static constexpr auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) c = table[(c ^ uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, uint32_t(data.size()));
  const size_t from = out.size();
  out += type;
  out += data;
  put32(out, crc32(out, from));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string stored_zlib(const std::string& raw) {
  std::string z = "\x78\x01";
  constexpr size_t block = 65535;
  size_t at = 0;
  do {
    const size_t n = std::min(block, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(char(n & 0xFF));
    z.push_back(char(n >> 8));
    z.push_back(char(~n & 0xFF));
    z.push_back(char((~n >> 8) & 0xFF));
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool write_png_rows(std::FILE* f, int width, int height, int channels, int pixels_per_inch,
                    const std::function<void(int, uint8_t*)>& fill_row) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32(header, uint32_t(width));
  put32(header, uint32_t(height));
  header += {8, char(channels == 1 ? 0 : 2), 0, 0, 0};
  chunk(out, "IHDR", header);
  if (pixels_per_inch > 0) {
    std::string phys;
    const auto per_metre = uint32_t(pixels_per_inch / 0.0254 + 0.5);
    put32(phys, per_metre);
    put32(phys, per_metre);
    phys.push_back(1);
    chunk(out, "pHYs", phys);
  }
  const size_t row_bytes = size_t(width) * channels;
  std::string raw;
  raw.reserve((row_bytes + 1) * size_t(height));
  std::vector<uint8_t> row(row_bytes);
  for (int y = 0; y < height; ++y) {
    fill_row(y, row.data());
    raw.push_back(0);  // no filter
    raw.append(row.begin(), row.end());
  }
  chunk(out, "IDAT", stored_zlib(raw));
  chunk(out, "IEND", "");
  return std::fwrite(out.data(), 1, out.size(), f) == out.size();
}

}  // namespace torv
