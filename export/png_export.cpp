#include "export/png_export.h"

#include <algorithm>
#include <array>

#include "machine/files/channels.h"
#include "machine/png/png_rows.h"

namespace torv {

void write_screen_png(const EmulatedPc& pc, int scale, const std::filesystem::path& path) {
  constexpr int w = VideoMemory::width, h = VideoMemory::height;
  const int n = scale == 0 ? 1 : scale;
  const int width = w * n, height = scale == 0 ? h : h * 6 / 5 * scale;
  // Each row is made straight from the screen memory in the four colours
  // the screen shows.
  std::array<std::array<uint8_t, 3>, 4> colours{};
  for (int c = 0; c < 4; ++c) {
    const uint32_t rgb = pc.graphics_rgb(c);
    colours[size_t(c)] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
  }
  const VideoMemory& vm = pc.video();
  write_whole_file(path, [&](std::FILE* out) {
    return write_png_rows(out, width, height, 3, 0, [&](int y, uint8_t* row) {
      const int screen_y = y * h / height;
      for (int x = 0; x < width; ++x) std::copy_n(colours[vm.pixel(x / n, screen_y)].data(), 3, row + 3 * x);
    });
  });
}

}  // namespace torv
