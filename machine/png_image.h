#pragma once
// Writes pictures as PNG files: RGB pictures of the screens, and grey
// pages of paper that carry their resolution.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace torv {

// pixels: width * height values 0xRRGGBB, rows top to bottom. Returns false
// when the file cannot be written.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<uint32_t>& pixels);

// pixels: width * height grey levels (0 black, 255 white); the image says
// it has pixels_per_inch pixels to the inch, so that it prints at its size.
bool write_gray_png(const std::filesystem::path& path, int width, int height,
                    const std::vector<uint8_t>& pixels, int pixels_per_inch);

}  // namespace torv
