#include "machine/png_image.h"

#include "machine/files/channels.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace torv {

namespace {

// Writes the image row by row; fill_row(y, row) puts row y's bytes in row.
// pixels_per_inch 0 leaves the resolution out.
// A failure goes back to write_rows through its jump, silently: the caller
// names the file and the reason.
void quiet_failure(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void no_warning(png_structp, png_const_charp) {}

template <class FillRow>
bool write_rows(std::FILE* f, int width, int height, int colour_type, int channels, int pixels_per_inch,
                FillRow fill_row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_failure, no_warning);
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
  return ok;
}

}  // namespace

bool write_png(std::FILE* out, int width, int height, const std::vector<uint32_t>& pixels) {
  return write_rows(out, width, height, PNG_COLOR_TYPE_RGB, 3, 0, [&](int y, png_byte* row) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      row[size_t(x) * 3] = png_byte(p >> 16);
      row[size_t(x) * 3 + 1] = png_byte(p >> 8);
      row[size_t(x) * 3 + 2] = png_byte(p);
    }
  });
}

void write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint32_t>& pixels) {
  write_whole_file(path, [&](std::FILE* out) { return write_png(out, width, height, pixels); });
}

void write_gray_png(const std::filesystem::path& path, int width, int height,
                    const std::vector<uint8_t>& pixels, int pixels_per_inch) {
  write_whole_file(path, [&](std::FILE* out) {
    return write_rows(out, width, height, PNG_COLOR_TYPE_GRAY, 1, pixels_per_inch, [&](int y, png_byte* row) {
      std::copy_n(&pixels[size_t(y) * width], width, row);
    });
  });
}

}  // namespace torv
