#pragma once
// Writes an RGB picture as a PNG file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace torv {

// pixels: width * height values 0xRRGGBB, rows top to bottom. Returns false
// when the file cannot be written.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<uint32_t>& pixels);

}  // namespace torv
