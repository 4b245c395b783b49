#include "machine/png_image.h"

#include "machine/files/channels.h"
#include "machine/png/png_rows.h"

#include <algorithm>
#include <cstdio>

namespace torv {


bool write_png(std::FILE* out, int width, int height, const std::vector<uint32_t>& pixels) {
  return write_png_rows(out, width, height, 3, 0, [&](int y, uint8_t* row) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      row[size_t(x) * 3] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
  });
}

void write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint32_t>& pixels) {
  write_whole_file(path, [&](std::FILE* out) { return write_png(out, width, height, pixels); });
}

void write_gray_png(const std::filesystem::path& path, int width, int height,
                    const std::vector<uint8_t>& pixels, int pixels_per_inch) {
  write_whole_file(path, [&](std::FILE* out) {
    return write_png_rows(out, width, height, 1, pixels_per_inch, [&](int y, uint8_t* row) {
      std::copy_n(&pixels[size_t(y) * width], width, row);
    });
  });
}

}  // namespace torv
