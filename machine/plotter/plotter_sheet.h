#pragma once
// The virtual sheet of the emulated plotter: straight strokes of the pens in
// its numbered holders, in plotter units (x to the right, y up from the
// sheet's lower left corner), written as a PNG picture and an SVG drawing
// of the sheet's proportions with each pen in its colour.
//
// Holder n holds the pen of colour n until a person puts another pen in
// it (the program's pen prompt); each stroke is drawn in the colour of the
// pen its holder held when it was drawn.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace torv {

struct Stroke {
  int holder, pen;  // the holder selected, and the pen in it
  double x1, y1, x2, y2;  // plotter units
  int page = 1;           // the sheet it is on, from 1 (a page feed begins the next)
};

class PlotterSheet {
 public:
  static constexpr size_t max_strokes = 4'000'000;  // a full sheet and then some; more is not kept

  PlotterSheet(double width, double height) : width_(width), height_(height) {}
  double width() const { return width_; }
  double height() const { return height_; }
  void draw(int holder, double x1, double y1, double x2, double y2) {
    if (strokes_.size() < max_strokes) strokes_.push_back({holder, pen_in(holder), x1, y1, x2, y2, page_});
  }
  // A page feed: what follows is drawn on a fresh sheet, unless nothing
  // has been drawn on this one.
  void new_page() {
    if (!strokes_.empty() && strokes_.back().page == page_) ++page_;
  }
  int pages() const { return strokes_.empty() ? 1 : strokes_.back().page; }
  const std::vector<Stroke>& strokes() const { return strokes_; }
  void clear() {
    strokes_.clear();
    page_ = 1;
  }

  // The pen of colour pen goes into holder (1-8); others are ignored.
  void put_pen(int holder, int pen);
  int pen_in(int holder) const;

  // 0xRRGGBB of the pen of a colour: 1 black, 2 red, 3 green, 4 blue, then
  // cyan, magenta, yellow and orange (0 and below as 1, above 8 as 8).
  static uint32_t pen_colour(int pen);

  // units_per_pixel: plotter units one pixel covers. Each is a whole file
  // (write_whole_file): a ServiceError when it cannot be written.
  // Either draws one page.
  void write_png(const std::filesystem::path& path, double units_per_pixel, int page = 1) const;
  void write_svg(const std::filesystem::path& path, double unit_mm, int page = 1) const;

 private:
  double width_, height_;
  std::vector<Stroke> strokes_;
  std::array<int, 8> holders_{1, 2, 3, 4, 5, 6, 7, 8};  // the pen in each holder
  int page_ = 1;
};

}  // namespace torv
