#pragma once
// The drawing of a graph as SVG shapes. SvgPicture watches the screen while
// render_object draws: every drawing move of the screen's own command
// interpreter becomes a stroke (text lines and symbols included, as their
// strokes), an ellipse an SVG ellipse, and a fill the pixels it changed, as
// a path of pixel rows. Fills that follow one another with nothing drawn
// between them are kept as one layer of pixels until something else is
// drawn, so that a fill painted over and over gives one path.
//
// Coordinates are the screen's pixels: the viewBox is 320 x 200 and the
// picture is shown at 4:3 (320 x 240, or n times that). A stroke runs
// through the centres of the pixels the screen sets, one pixel wide. The
// colours are resolved when the picture is written, from the background
// and palette the screen shows at the end, as on the screen, where the last
// object drawn decides them for the whole picture. Until then the shapes are
// kept with their colour numbers, past a megabyte in a temporary file, so a
// drawing of any size takes no more memory than a small one.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "graph/render.h"
#include "machine/emulated_pc.h"

namespace torv {

class SvgPicture final : public DrawingWatcher {
 public:
  explicit SvgPicture(const EmulatedPc& pc);

  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) override;
  void string_done() override { finish_path(); }
  void ellipse(int cx, int cy, HalfAxes axes, uint8_t colour) override;
  void filled(const Region& changed, uint8_t colour) override;

  // The whole document as a whole file (write_whole_file): a ServiceError
  // when it cannot be written. Scale 0 shows it at 320 x 240, n at n times
  // that.
  void write(const std::filesystem::path& path, const std::string& title, int scale);

 private:
  void shape(const std::string& head, uint8_t colour, const std::string& tail);
  void spill();
  void finish_path();
  void flush_fills();

  static constexpr size_t kept_in_memory = 1 << 20;  // bytes of shapes, then to the temporary file

  const EmulatedPc& pc_;
  // The shapes written so far with their colour numbers: the latest in
  // memory, the rest in a temporary file; the reason when keeping failed.
  std::string shapes_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> spill_;
  int failure_ = 0;
  // The stroke being chained: moves that start where the last one ended,
  // in the same colour, continue it.
  std::string path_;
  uint8_t path_colour_ = 0;
  int end_x_ = 0, end_y_ = 0;
  // The pixels the fills since the last other shape changed, by the colour
  // they left.
  std::array<Region, 4> fills_;
  std::array<bool, 4> fill_used_{};
};

}  // namespace torv
