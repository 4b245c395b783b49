#pragma once
// Reads a PNG file back as RGB pixels, for tests that compare pictures.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace torv::test {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Nothing when the file is not a PNG that can be read.
std::optional<RgbImage> read_png(const std::filesystem::path& path);

}  // namespace torv::test
