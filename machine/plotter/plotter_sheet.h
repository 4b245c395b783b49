#pragma once
// The virtual sheet of the emulated plotter: straight strokes of numbered
// pens in plotter units (x to the right, y up from the sheet's lower left
// corner), written as a PNG picture and an SVG drawing of the sheet's
// proportions with each pen in its colour.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace torv {

struct Stroke {
  int pen;
  double x1, y1, x2, y2;  // plotter units
  int page = 1;           // the sheet it is on, from 1 (a page feed begins the next)
};

class PlotterSheet {
 public:
  static constexpr size_t max_strokes = 4'000'000;  // a full sheet and then some; more is not kept

  PlotterSheet(double width, double height) : width_(width), height_(height) {}
  double width() const { return width_; }
  double height() const { return height_; }
  void draw(int pen, double x1, double y1, double x2, double y2) {
    if (strokes_.size() < max_strokes) strokes_.push_back({pen, x1, y1, x2, y2, page_});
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

  // 0xRRGGBB of a pen: 1 black, 2 red, 3 green, 4 blue, then cyan, magenta,
  // yellow and orange.
  static uint32_t pen_colour(int pen);

  // units_per_pixel: plotter units one pixel covers. Each is a whole file
  // (write_whole_file): a ServiceError when it cannot be written.
  // Either draws one page.
  void write_png(const std::filesystem::path& path, double units_per_pixel, int page = 1) const;
  void write_svg(const std::filesystem::path& path, double unit_mm, int page = 1) const;

 private:
  double width_, height_;
  std::vector<Stroke> strokes_;
  int page_ = 1;
};

}  // namespace torv
