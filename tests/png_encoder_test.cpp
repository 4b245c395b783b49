// The browser build's PNG encoder against libpng: given zlib's deflate, as
// the page's pako is, it writes the very bytes libpng writes, for the
// screens' RGB pictures and the printer's grey pages, large and small
// (a few pixels narrow the window, one pixel high or wide the filters).

#include "machine/png/png_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// What libpng writes, through a stream in memory.
std::string libpng_file(int width, int height, int channels, int ppi, const std::function<void(int, uint8_t*)>& fill) {
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&bytes, &size);
  EXPECT_TRUE(write_png_rows(f, width, height, channels, ppi, fill));
  std::fclose(f);
  std::string out(bytes, size);
  std::free(bytes);
  return out;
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

TEST(PngEncoder, WritesLibpngsBytes) {
  for (const Case& c : cases) {
    const auto fill = painter(c.kind, c.width, c.channels);
    const std::string ours = encode_png(c.width, c.height, c.channels, c.ppi, fill, zlib_deflate);
    const std::string libpngs = libpng_file(c.width, c.height, c.channels, c.ppi, fill);
    EXPECT_EQ(ours.size(), libpngs.size()) << c.what;
    EXPECT_TRUE(ours == libpngs) << c.what;
  }
}

}  // namespace
}  // namespace torv::test
