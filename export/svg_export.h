#pragma once
// The drawing of a graph as SVG shapes. SvgPicture follows render_object
// step by step while the screen draws: every command string becomes
// strokes through the program's own command interpreter (text lines and
// symbols included, as their strokes), an ellipse an SVG ellipse, and a
// fill point the region the flood fill paints, as a path of pixel rows.
//
// Coordinates are the screen's pixels: the viewBox is 320 x 200 and the
// picture is shown at 4:3 (320 x 240, or n times that). A stroke runs
// through the centres of the pixels the screen sets, one pixel wide. The
// colours are resolved when the picture is written, from the background
// and palette the screen shows at the end, as on the screen, where the last
// object drawn decides them for the whole picture.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "graph/render.h"
#include "lang/command_interpreter.h"
#include "machine/emulated_pc.h"

namespace torv {

class SvgPicture final : public RenderWatcher {
 public:
  explicit SvgPicture(const EmulatedPc& pc) : pc_(pc) {}

  void commands(std::string_view s, const StringTable* table) override;
  void ellipse(int cx, int cy, int r, int colour, double aspect) override;
  void fill(int x, int y, int fill_colour, int border_colour) override;

  // The whole document; scale 0 shows it at 320 x 240, n at n times that.
  void write(std::ostream& out, const std::string& title, int scale) const;
  // As a whole file (write_whole_file): a ServiceError when it cannot be written.
  void write(const std::filesystem::path& path, const std::string& title, int scale) const;

 private:
  // One element, written as head + the colour's "#RRGGBB" + tail.
  struct Shape {
    std::string head;
    uint8_t colour;
    std::string tail;
  };
  friend class StrokeSink;

  const EmulatedPc& pc_;
  DrawState state_;  // the interpreter's state, as the screen's own
  std::vector<Shape> shapes_;
};

}  // namespace torv
