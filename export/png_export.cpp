#include "export/png_export.h"

#include "machine/png_image.h"
#include "machine/screen/screen_dump.h"

namespace torv {

Picture screen_picture(const EmulatedPc& pc, int scale) {
  constexpr int w = VideoMemory::width, h = VideoMemory::height;
  Picture screen{w, h, graphics_screen_rgb(pc)};
  if (scale == 0) return screen;
  Picture big{w * scale, h * 6 / 5 * scale, {}};
  big.pixels.resize(size_t(big.width) * big.height);
  for (int y = 0; y < big.height; ++y) {
    const uint32_t* from = &screen.pixels[size_t(y * h / big.height) * w];
    uint32_t* to = &big.pixels[size_t(y) * big.width];
    for (int x = 0; x < big.width; ++x) to[x] = from[x / scale];
  }
  return big;
}

void write_screen_png(const EmulatedPc& pc, int scale, const std::filesystem::path& path) {
  const Picture p = screen_picture(pc, scale);
  write_png(path, p.width, p.height, p.pixels);
}

}  // namespace torv
