#pragma once
// What the displays of the emulated PC show, as RGB pixels: the colour
// display (text in 8x16 cells, or the 320 x 200 picture with each pixel
// doubled) and, on a machine with two displays, the monochrome display to
// its left. The window front end shows this frame scaled to 4:3 a display.

#include <cstdint>
#include <vector>

#include "services/emulated_pc.h"

namespace torv {

struct Frame {
  static constexpr int display_width = 640;   // pixels of one display
  static constexpr int display_height = 400;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
};

// blink_on: the phase of blinking characters and of the cursor.
Frame render_displays(const EmulatedPc& pc, bool blink_on);

// Whether the frame changes with the blink phase: a visible cursor on a
// text screen that shows, or a blinking character.
bool displays_blink(const EmulatedPc& pc);

}  // namespace torv
