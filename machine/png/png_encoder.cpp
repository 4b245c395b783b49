#include "machine/png/png_encoder.h"

#include <array>
#include <string_view>
#include <cstdlib>
#include <vector>

namespace torv {

namespace {

// libpng's filter bits.
constexpr unsigned filter_none = 0x08, filter_sub = 0x10, filter_up = 0x20, filter_avg = 0x40,
                   filter_paeth = 0x80;
constexpr size_t idat_size = 8192;     // libpng's compression buffer: one IDAT each time it fills
constexpr size_t small_image = 16384;  // below this libpng narrows the window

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

void chunk(std::string& out, const char* type, const std::string& data, size_t at = 0,
           size_t size = std::string::npos) {
  const std::string_view body = std::string_view(data).substr(at, size);
  put32(out, uint32_t(body.size()));
  const size_t from = out.size();
  out += type;
  out += body;
  put32(out, crc32(out, from));
}

uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Row filtered with filter (0 none .. 4 Paeth) after its filter byte; left
// of the first pixel and above the first row count as zero.
void filter_row(int filter, const std::vector<uint8_t>& row, const std::vector<uint8_t>& above, size_t bpp,
                std::string& out) {
  out.push_back(char(filter));
  for (size_t i = 0; i < row.size(); ++i) {
    const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
    const int predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : paeth(a, b, c);
    out.push_back(char(row[i] - predicted));
  }
}

// The sum libpng ranks a filtered row by: each byte as a signed value's magnitude.
size_t magnitude(const std::string& filtered, size_t from) {
  size_t sum = 0;
  for (size_t i = from + 1; i < filtered.size(); ++i) {
    const unsigned v = uint8_t(filtered[i]);
    sum += v < 128 ? v : 256 - v;
  }
  return sum;
}

// Puts the best of the filters in the mask onto raw, as libpng chooses.
void add_row(unsigned filters, const std::vector<uint8_t>& row, const std::vector<uint8_t>& above, size_t bpp,
             std::string& raw) {
  const size_t at = raw.size();
  filter_row(0, row, above, bpp, raw);
  if (filters == filter_none) return;
  size_t best = magnitude(raw, at);
  std::string trial;
  for (int filter = 1; filter <= 4; ++filter) {
    if ((filters & (filter_none << filter)) == 0) continue;
    trial.clear();
    filter_row(filter, row, above, bpp, trial);
    const size_t sum = magnitude(trial, 0);
    if (sum < best) {
      best = sum;
      raw.replace(at, std::string::npos, trial);
    }
  }
}

// libpng's rewrite of the zlib header of a small picture: the smallest
// window that holds all of it.
void narrow_header(std::string& z, size_t data_size) {
  unsigned cmf = uint8_t(z[0]);
  if (data_size > small_image || (cmf & 0x0f) != 8 || (cmf & 0xf0) > 0x70) return;
  unsigned cinfo = cmf >> 4;
  unsigned half_window = 1u << (cinfo + 7);
  if (data_size > half_window) return;
  do {
    half_window >>= 1;
    --cinfo;
  } while (cinfo > 0 && data_size <= half_window);
  cmf = (cmf & 0x0f) | (cinfo << 4);
  unsigned flg = uint8_t(z[1]) & 0xe0;
  flg += 0x1f - ((cmf << 8) + flg) % 0x1f;
  z[0] = char(cmf);
  z[1] = char(flg);
}

}  // namespace

std::string encode_png(int width, int height, int channels, int pixels_per_inch,
                       const std::function<void(int, uint8_t*)>& fill_row, const Deflate& deflate) {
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

  unsigned filters = channels == 1 ? filter_none : filter_none | filter_sub | filter_up | filter_avg | filter_paeth;
  if (height == 1) filters &= ~(filter_up | filter_avg | filter_paeth);
  if (width == 1) filters &= ~(filter_sub | filter_avg | filter_paeth);
  const size_t row_bytes = size_t(width) * channels;
  std::string raw;
  raw.reserve((row_bytes + 1) * size_t(height));
  std::vector<uint8_t> row(row_bytes), above(row_bytes, 0);
  for (int y = 0; y < height; ++y) {
    fill_row(y, row.data());
    add_row(filters, row, above, size_t(channels), raw);
    row.swap(above);
  }

  DeflateSettings settings;
  if (channels == 1) settings.level = 1;
  settings.strategy = filters == filter_none ? 0 : 1;
  const size_t data_size = row_bytes < 32768 && height < 32768 ? raw.size() : 0xffffffffu;
  if (data_size <= small_image) {
    for (size_t half_window = 1u << (settings.window_bits - 1); data_size + 262 <= half_window; half_window >>= 1)
      --settings.window_bits;
  }
  std::string z = deflate(raw, settings);
  narrow_header(z, data_size);
  for (size_t at = 0; at < z.size(); at += idat_size) chunk(out, "IDAT", z, at, idat_size);
  chunk(out, "IEND", "");
  return out;
}

}  // namespace torv
