#include "machine/png_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace torv {

namespace {

// Writes the image row by row; fill_row(y, row) puts row y's bytes in row.
// pixels_per_inch 0 leaves the resolution out.
template <class FillRow>
bool write_rows(const std::filesystem::path& path, int width, int height, int colour_type, int channels,
                int pixels_per_inch, FillRow fill_row) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A page is mostly white paper: the fastest compression packs it nearly
    // as well, at a fraction of the time.
    if (colour_type == PNG_COLOR_TYPE_GRAY) {
      png_set_compression_level(png, 1);
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    if (pixels_per_inch > 0) {
      const auto per_metre = png_uint_32(pixels_per_inch / 0.0254 + 0.5);
      png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * channels);
    for (int y = 0; y < height; ++y) {
      fill_row(y, row.data());
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<uint32_t>& pixels) {
  return write_rows(path, width, height, PNG_COLOR_TYPE_RGB, 3, 0, [&](int y, png_byte* row) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      row[size_t(x) * 3] = png_byte(p >> 16);
      row[size_t(x) * 3 + 1] = png_byte(p >> 8);
      row[size_t(x) * 3 + 2] = png_byte(p);
    }
  });
}

bool write_gray_png(const std::filesystem::path& path, int width, int height,
                    const std::vector<uint8_t>& pixels, int pixels_per_inch) {
  return write_rows(path, width, height, PNG_COLOR_TYPE_GRAY, 1, pixels_per_inch, [&](int y, png_byte* row) {
    std::copy_n(&pixels[size_t(y) * width], width, row);
  });
}

}  // namespace torv
