#pragma once
// What the emulated plotter's two command readers share: the bytes of the
// serial line go in, strokes come out on the sheet and replies are queued
// for the port to hand back. Numbers beyond largest_number are held there,
// so that no input can make a stroke endless.

#include <string>
#include <string_view>

namespace torv {

class PlotterReader {
 public:
  virtual ~PlotterReader() = default;
  virtual void feed(std::string_view bytes) = 0;
  // What was passed over as unknown, told in one text; empty if nothing.
  virtual std::string passed_over() const { return {}; }
};

inline constexpr double largest_number = 1e9;

// What the readers draw on: the sheet (plotter_sheet.h). Holders are
// numbered from 1; coordinates are plotter units, y up.
class StrokeSink {
 public:
  virtual void draw(int holder, double x1, double y1, double x2, double y2) = 0;
  // A page feed.
  virtual void new_page() = 0;

 protected:
  ~StrokeSink() = default;
};

}  // namespace torv
