#pragma once
// Sharp scaling of the emulated displays to the window's size, as the
// "sharp" modes of emulators do: every frame pixel becomes a solid block of
// the largest whole number of window pixels that fits, and only the
// fraction left over is blended. Each window pixel takes the mean of the
// frame area it covers, so where it lies inside one frame pixel it is that
// pixel's colour (nearest neighbour), and the one row (or column) a frame
// pixel boundary falls in is the blend of the two pixels beside it, in
// proportion to how much of each it covers. A boundary that falls between
// two window rows blends nothing: 200 rows shown on 1200 stay exact.
//
// Pure code without SDL, so that it can be tested alone.

#include <cstdint>
#include <vector>

namespace torv {

// src: sw x sh pixels 0xRRGGBB, rows top to bottom; returns dw x dh pixels.
std::vector<uint32_t> sharp_scale(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh);

}  // namespace torv
