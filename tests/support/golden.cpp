/*
 * Loads PNG files through libpng's simplified interface into 0xRRGGBB pixels and compares a test's
 * picture with its stored reference. The comparison hands back its verdict as text, and it also
 * writes and removes files in the reference folder as it goes.
 */
#include "tests/support/golden.h"

#include <png.h>

#include "machine/png_image.h"

namespace torv::test {

Picture read_png_picture(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Chosen between the two reading calls, this makes libpng convert to three bytes a pixel; the
  // buffer size below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  p.pixels.reserve(bytes.size() / 3);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    p.pixels.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
  return p;
}

std::string compare_with_golden(const std::filesystem::path& dir, const std::string& name, const Picture& picture) {
  const auto reference = dir / (name + ".png");
  if (!std::filesystem::exists(reference)) {
    write_png(reference, picture.width, picture.height, picture.pixels);
    return "no reference " + reference.string() + " yet: it has been written; look at it and commit it";
  }
  const Picture expected = read_png_picture(reference);
  const auto actual = dir / (name + "-ACTUAL.png");
  if (expected == picture) {
    // The picture of an earlier failure would only mislead now.
    std::error_code ignored;
    // With an error code the call does not throw, and usually there is no such file.
    std::filesystem::remove(actual, ignored);
    return {};
  }
  write_png(actual, picture.width, picture.height, picture.pixels);
  // An unreadable reference arrives as 0 x 0 and is reported here, before any pixel is indexed.
  if (expected.width != picture.width || expected.height != picture.height)
    return name + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + " instead of " +
           std::to_string(expected.width) + " x " + std::to_string(expected.height) + "; see " + actual.string();
  // The sizes agree but the pictures do not, so a differing pixel stops the search. Index 645 at
  // width 320 is reported as (5, 2).
  size_t first = 0;
  while (expected.pixels[first] == picture.pixels[first]) ++first;
  return name + ": differs first at (" + std::to_string(first % picture.width) + ", " +
         std::to_string(first / picture.width) + "); see " + actual.string();
}

}  // namespace torv::test
