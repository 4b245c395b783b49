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

}  // namespace torv
