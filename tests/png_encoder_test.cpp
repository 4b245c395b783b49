// The browser build's PNG encoder and the native writer against libpng
// choosing its filters alone: given zlib's deflate, as the page's pako is,
// the encoder writes the very bytes libpng writes, and so does the native
// writer, which names each row's filter to libpng; for the screens' RGB
// pictures and the printer's grey pages, large and small (a few pixels
// narrow the window, one pixel high or wide the filters).

#include "machine/png/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/png/png_rows.h"

namespace torv::test {
namespace {

std::string zlib_deflate(const std::string& raw, const DeflateSettings& s) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, s.level, Z_DEFLATED, s.window_bits, 8, s.strategy), Z_OK);
  std::string out(deflateBound(&z, uLong(raw.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = uInt(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The bytes written to a stream in memory.
std::string in_memory(const std::function<void(std::FILE*)>& write) {
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&bytes, &size);
  write(f);
  std::fclose(f);
  std::string out(bytes, size);
  std::free(bytes);
  return out;
}

// What the native writer writes.
std::string native_file(int width, int height, int channels, int ppi, const std::function<void(int, uint8_t*)>& fill) {
  return in_memory([&](std::FILE* f) { EXPECT_TRUE(write_png_rows(f, width, height, channels, ppi, fill)); });
}

// What libpng writes when it chooses every row's filter itself, with the
// native writer's settings otherwise: the grey pages unfiltered at level 1.
std::string libpng_file(int width, int height, int channels, int ppi, const std::function<void(int, uint8_t*)>& fill) {
  return in_memory([&](std::FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (channels == 1) {
      png_set_compression_level(png, 1);
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    if (ppi > 0) {
      const auto per_metre = png_uint_32(ppi / 0.0254 + 0.5);
      png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * size_t(channels));
    for (int y = 0; y < height; ++y) {
      fill(y, row.data());
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
  });
}

enum class Picture { screen, noise, page, fading };

// screen: the four colours of a palette in blocks and lines, as the
// adapter shows them; noise: every byte its own, which no filter packs;
// page: black strokes on white paper; fading: each pixel half the one
// before it, across and down, which the average filter would pack best.
std::function<void(int, uint8_t*)> painter(Picture kind, int width, int channels) {
  return [=](int y, uint8_t* row) {
    static const uint32_t palette[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
    for (int x = 0; x < width; ++x) {
      const uint32_t n = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
      for (int c = 0; c < channels; ++c) {
        uint8_t& v = row[x * channels + c];
        if (kind == Picture::noise) v = uint8_t((n >> (8 * c)) ^ (n >> 13));
        else if (kind == Picture::page) v = (x % 37 == y % 41 || y == x / 2) ? 0 : 255;
        else if (kind == Picture::fading) v = uint8_t(240 >> ((x + y) % 8));
        else v = uint8_t(palette[((x / 24) ^ (y / 10) ^ (x == y)) & 3] >> (16 - 8 * c));
      }
    }
  };
}

struct Case {
  const char* what;
  Picture kind;
  int width, height, channels, ppi;
};

const Case cases[] = {
    {"the screen", Picture::screen, 320, 200, 3, 0},
    {"a screen export at four times", Picture::screen, 1280, 800, 3, 0},
    {"noise", Picture::noise, 300, 150, 3, 0},
    {"a small picture", Picture::screen, 13, 7, 3, 0},
    {"a picture of a few hundred bytes", Picture::noise, 20, 9, 3, 0},
    {"one pixel high", Picture::noise, 40, 1, 3, 0},
    {"one pixel wide", Picture::noise, 1, 40, 3, 0},
    {"one pixel high, fading", Picture::fading, 40, 1, 3, 0},
    {"one pixel wide, fading", Picture::fading, 1, 40, 3, 0},
    {"one pixel", Picture::screen, 1, 1, 3, 0},
    {"a printed page", Picture::page, 850, 1100, 1, 100},
    {"a small grey page", Picture::page, 30, 20, 1, 300},
};

// Both writers name each row's filter themselves; libpng choosing alone
// must write the same bytes.
TEST(PngEncoder, WritesLibpngsBytes) {
  for (const Case& c : cases) {
    const auto fill = painter(c.kind, c.width, c.channels);
    const std::string libpngs = libpng_file(c.width, c.height, c.channels, c.ppi, fill);
    const std::string browsers = encode_png(c.width, c.height, c.channels, c.ppi, fill, zlib_deflate);
    const std::string natives = native_file(c.width, c.height, c.channels, c.ppi, fill);
    EXPECT_EQ(browsers.size(), libpngs.size()) << c.what;
    EXPECT_TRUE(browsers == libpngs) << c.what;
    EXPECT_EQ(natives.size(), libpngs.size()) << c.what;
    EXPECT_TRUE(natives == libpngs) << c.what;
  }
}

}  // namespace
}  // namespace torv::test
