#pragma once
// Pictures checked against reference images kept in tests/golden/. A
// reference that is missing is written from the picture and the check
// fails, so that a person looks at it before committing it; a picture that
// differs from its reference is written beside it as NAME-ACTUAL.png, and
// removed again once the picture matches.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace torv::test {

// An RGB picture, 0xRRGGBB values, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const Picture&) const = default;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Empty when the file cannot be read as a PNG picture.
Picture read_png_picture(const std::filesystem::path& path);

// Empty when the picture matches NAME.png in dir; otherwise what differs.
std::string compare_with_golden(const std::filesystem::path& dir, const std::string& name, const Picture& picture);

}  // namespace torv::test
