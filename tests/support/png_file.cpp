/*
 * Decodes a PNG file with libpng's simplified interface and packs each pixel's three bytes into
 * one 0xRRGGBB value.
 */
#include "tests/support/png_file.h"

#include <png.h>

namespace torv::test {

std::optional<RgbImage> read_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Asking for RGB before the size is computed drops any alpha channel and gives three bytes a
  // pixel, as the loop below expects.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  RgbImage out{int(image.width), int(image.height), {}};
  out.pixels.resize(size_t(out.width) * out.height);
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return out;
}

}  // namespace torv::test
