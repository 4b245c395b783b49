#pragma once
// Writes pictures as PNG files: RGB pictures of the screens, and grey
// pages of paper that carry their resolution.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace torv {

// pixels: width * height values 0xRRGGBB, rows top to bottom. Into a
// stream, false when it could not be written; or as a whole file
// (write_whole_file), a ServiceError when it cannot be.
bool write_png(std::FILE* out, int width, int height, const std::vector<uint32_t>& pixels);
void write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint32_t>& pixels);

// pixels: width * height grey levels (0 black, 255 white); the image says
// it has pixels_per_inch pixels to the inch, so that it prints at its size.
void write_gray_png(const std::filesystem::path& path, int width, int height,
                    const std::vector<uint8_t>& pixels, int pixels_per_inch);

}  // namespace torv
