#include "machine/png/png_rows.h"

#include "machine/png/png_filters.h"

#include <png.h>

#include <vector>

namespace torv {

namespace {

// A failure goes back to write_png_rows through its jump, silently.
void quiet_failure(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void no_warning(png_structp, png_const_charp) {}

}  // namespace

bool write_png_rows(std::FILE* f, int width, int height, int channels, int pixels_per_inch,
                    const std::function<void(int, uint8_t*)>& fill_row) {
  const int colour_type = channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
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
    // libpng's own choice of each row's filter, made here in one pass over
    // the row rather than libpng's pass for each filter. The first row is
    // left to libpng, which keeps the row before only when it starts with
    // the filters that use it, and settles its compression then.
    const unsigned filters = colour_type == PNG_COLOR_TYPE_GRAY ? no_filter : allowed_filters(width, height);
    const size_t length = size_t(width) * channels;
    std::vector<png_byte> row(length), above(length);
    for (int y = 0; y < height; ++y) {
      fill_row(y, row.data());
      if (y > 0 && filters != no_filter)
        png_set_filter(png, PNG_FILTER_TYPE_BASE,
                       PNG_FILTER_NONE << choose_filter(row.data(), above.data(), length, size_t(channels), filters));
      png_write_row(png, row.data());
      row.swap(above);
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace torv
