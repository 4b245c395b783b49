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
// shapes name their colour numbers as classes (s0-s3 a stroke, f0-f3 a
// fill), which the style sheet at the top of the document turns into the
// colours: as on the screen, where the last object drawn decides the
// background and palette for the whole picture, those are known only at
// the end, and the style sheet, of the same length whatever the colours,
// is written over then. So the document is written once, as it is drawn,
// and a drawing of any size takes no more memory than a small one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graph/render.h"
#include "machine/emulated_pc.h"
#include "machine/files/block_writer.h"
#include "machine/files/channels.h"

namespace torv {

class SvgPicture final : public DrawingWatcher {
 public:
  // The document goes to path (as a whole file, named in finish) with the
  // title; scale 0 shows it at 320 x 240, n at n times that.
  SvgPicture(const EmulatedPc& pc, const std::filesystem::path& path, const std::string& title, int scale);

  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) override {
    if (!draw) return;
    if (fills_waiting_) flush_fills();
    chain(from_x, from_y, to_x, to_y, colour);
  }
  void string_done() override { finish_path(); }
  void ellipse(int cx, int cy, HalfAxes axes, uint8_t colour) override;
  void filled(const Region& changed, uint8_t colour) override;

  // Ends the document in the colours the screen shows now and gives it its
  // name: a ServiceError when it cannot be written. A picture not finished
  // leaves no file.
  void finish();

 private:
  void end_shape(char kind, uint8_t colour);
  void chain(int from_x, int from_y, int to_x, int to_y, uint8_t colour);
  // Appends a command of the path and its numbers.
  void step(char command, int a);
  void step(char command, int a, int b);
  void finish_path();
  void flush_fills();

  const EmulatedPc& pc_;
  PartFile file_;
  BlockWriter out_;
  uint64_t style_at_ = 0;  // where the colours are written
  // The stroke being chained: moves that start where the last one ended,
  // in the same colour, continue it.
  std::vector<char> path_ = std::vector<char>(4096);
  size_t path_size_ = 0;  // chars of path_ used
  uint8_t path_colour_ = 0;
  int end_x_ = 0, end_y_ = 0;
  // The pixels the fills since the last other shape changed, by the colour
  // they left, in rows top to bottom (excluded); none when top == bottom.
  std::array<Region, 4> fills_;
  std::array<int, 4> fill_top_{}, fill_bottom_{};
  std::array<bool, 4> fill_used_{};
  bool fills_waiting_ = false;  // any fill_used_
};

}  // namespace torv
