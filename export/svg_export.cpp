#include "export/svg_export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace torv {

namespace {

std::string colour_text(uint32_t rgb) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s = "#";
  for (int shift = 20; shift >= 0; shift -= 4) s += digits[(rgb >> shift) & 15];
  return s;
}

std::string xml_text(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) out += c;
  }
  return out;
}

// The classes of the colour numbers in the screen's colours now: the same
// length whatever they are.
std::string style_sheet(const EmulatedPc& pc) {
  std::string s = "<style>";
  for (const char* kind : {"s", "f"})
    for (int c = 0; c < 4; ++c)
      s += "." + (kind + std::to_string(c)) + (*kind == 's' ? "{stroke:" : "{fill:") + colour_text(pc.graphics_rgb(c)) + "}";
  return s + "</style>\n";
}

// The region's pixels in rows top to bottom (excluded) as rectangles: runs
// of pixels that repeat from row to row make one rectangle, each written
// when its run ends, the first after head. Whether there were any.
bool write_rectangles(BlockWriter& out, std::string_view head, const Region& region, int top, int bottom) {
  struct Run {
    int x, width, top;
  };
  // At most one run in two pixels of a row.
  std::array<Run, VideoMemory::width / 2> open_runs, next_runs;
  Run* open = open_runs.data();
  Run* next = next_runs.data();
  size_t opened = 0, nexts = 0;
  bool any = false;
  auto close = [&](const Run& r, int row) {
    if (!any) out.text(head);
    any = true;
    out.put('M');
    out.number(r.x);
    out.put(' ');
    out.number(r.top);
    out.put('h');
    out.number(r.width);
    out.put('v');
    out.number(row - r.top);
    out.text("h-");
    out.number(r.width);
    out.put('z');
  };
  constexpr int words = Region::row_words;
  for (int row = top; row <= bottom; ++row) {
    const uint64_t* bits = row < bottom ? region.row(row) : nullptr;
    // A row like the one above continues every rectangle.
    if (bits && row > top && std::equal(bits, bits + words, region.row(row - 1))) continue;
    nexts = 0;
    // The first pixel from x on that is in the region (set) or not (clear).
    auto find = [&](int x, bool set) {
      int w = x / 64;
      uint64_t b = (set ? bits[w] : ~bits[w]) & (~uint64_t{0} << (x % 64));
      while (!b && ++w < words) b = set ? bits[w] : ~bits[w];
      return w < words ? 64 * w + std::countr_zero(b) : VideoMemory::width;
    };
    for (int col = 0; bits && (col = find(col, true)) < VideoMemory::width;) {
      const int end = find(col, false);
      next[nexts++] = {col, end - col, row};
      col = end;
      if (col >= VideoMemory::width) break;
    }
    // Both rows' runs go left to right: a run of this row that is the same
    // as one above continues its rectangle.
    size_t n = 0;
    for (size_t o = 0; o < opened; ++o) {
      const Run& r = open[o];
      while (n < nexts && next[n].x < r.x) ++n;
      if (n < nexts && next[n].x == r.x && next[n].width == r.width) next[n].top = r.top;
      else close(r, row);
    }
    std::swap(open, next);
    opened = nexts;
  }
  return any;
}

}  // namespace

SvgPicture::SvgPicture(const EmulatedPc& pc, const std::filesystem::path& path, const std::string& title, int scale)
    : pc_(pc), file_(path), out_(file_.file()) {
  const int n = scale == 0 ? 1 : scale;
  out_.text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  out_.number(320 * n);
  out_.text("\" height=\"");
  out_.number(240 * n);
  out_.text("\" viewBox=\"0 0 320 200\" preserveAspectRatio=\"none\">\n<title>");
  out_.text(xml_text(title));
  out_.text("</title>\n");
  style_at_ = out_.size();
  out_.text(style_sheet(pc_));
  out_.text(
      "<rect width=\"320\" height=\"200\" class=\"f0\"/>\n"
      "<g transform=\"translate(.5 .5)\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
      "stroke-linejoin=\"round\">\n");
}

// The end of a shape's element: its colour's class, a stroke (s) or a fill (f).
void SvgPicture::end_shape(char kind, uint8_t colour) {
  out_.text("\" class=\"");
  out_.put(kind);
  out_.put(char('0' + (colour & 3)));
  out_.text("\"/>\n");
}

void SvgPicture::finish_path() {
  if (path_size_ == 0) return;
  out_.text("<path d=\"");
  out_.text({path_.data(), path_size_});
  end_shape('s', path_colour_);
  path_size_ = 0;
}

void SvgPicture::step(char command, int a) {
  if (path_.size() - path_size_ < 32) path_.resize(2 * path_.size());
  char* at = path_.data() + path_size_;
  *at++ = command;
  path_size_ = size_t(write_decimal(at, a) - path_.data());
}

void SvgPicture::step(char command, int a, int b) {
  step(command, a);
  char* at = path_.data() + path_size_;
  *at++ = ' ';
  path_size_ = size_t(write_decimal(at, b) - path_.data());
}

void SvgPicture::chain(int from_x, int from_y, int to_x, int to_y, uint8_t colour) {
  if (from_x == to_x && from_y == to_y) {
    // A dot: the square of one pixel, centred on the pixel's own point.
    out_.text("<path d=\"M");
    out_.number(to_x);
    out_.put(' ');
    out_.number(to_y);
    out_.text("m-.5 -.5h1v1h-1z");
    end_shape('f', colour);
    return;
  }
  if (path_size_ != 0 && (colour != path_colour_ || from_x != end_x_ || from_y != end_y_)) finish_path();
  if (path_size_ == 0) {
    path_colour_ = colour;
    step('M', from_x, from_y);
  }
  // Each step from the end of the last, across or up and down alone where
  // it can: the same points in half the text.
  const int dx = to_x - from_x, dy = to_y - from_y;
  if (dy == 0) step('h', dx);
  else if (dx == 0) step('v', dy);
  else step('l', dx, dy);
  end_x_ = to_x;
  end_y_ = to_y;
}

void SvgPicture::ellipse(int cx, int cy, HalfAxes a, uint8_t colour) {
  if (a.rx == 0 || a.ry == 0) {
    // Too flat for an ellipse: the screen draws a line, or a point.
    move(cx - a.rx, cy - a.ry, cx + a.rx, cy + a.ry, true, colour);
    finish_path();
    return;
  }
  flush_fills();
  out_.text("<ellipse cx=\"");
  out_.number(cx);
  out_.text("\" cy=\"");
  out_.number(cy);
  out_.text("\" rx=\"");
  out_.number(a.rx);
  out_.text("\" ry=\"");
  out_.number(a.ry);
  end_shape('s', colour);
}

// A pixel takes the colour of the last fill that changed it.
void SvgPicture::filled(const Region& changed, uint8_t colour) {
  int top = VideoMemory::height, bottom = 0;
  for (int y = 0; y < VideoMemory::height; ++y) {
    const uint64_t* row = changed.row(y);
    if (std::any_of(row, row + Region::row_words, [](uint64_t w) { return w != 0; })) {
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  for (int c = 0; c < 4; ++c) {
    const size_t i = size_t(c);
    if (c == colour) {
      fills_waiting_ = true;
      if (!fill_used_[i]) fill_top_[i] = VideoMemory::height, fill_bottom_[i] = 0;
      fill_used_[i] = true;
      fill_top_[i] = std::min(fill_top_[i], top);
      fill_bottom_[i] = std::max(fill_bottom_[i], bottom);
      for (int y = top; y < bottom; ++y)
        for (int w = 0; w < Region::row_words; ++w) fills_[i].row(y)[w] |= changed.row(y)[w];
    } else if (fill_used_[i]) {
      for (int y = std::max(top, fill_top_[i]); y < std::min(bottom, fill_bottom_[i]); ++y)
        for (int w = 0; w < Region::row_words; ++w) fills_[i].row(y)[w] &= ~changed.row(y)[w];
    }
  }
}

void SvgPicture::flush_fills() {
  fills_waiting_ = false;
  for (int c = 0; c < 4; ++c) {
    const size_t i = size_t(c);
    if (!fill_used_[i]) continue;
    fill_used_[i] = false;
    if (write_rectangles(out_, "<path transform=\"translate(-.5 -.5)\" d=\"", fills_[i], fill_top_[i], fill_bottom_[i]))
      end_shape('f', uint8_t(c));
    for (int y = fill_top_[i]; y < fill_bottom_[i]; ++y) std::fill_n(fills_[i].row(y), Region::row_words, 0);
  }
}

void SvgPicture::finish() {
  finish_path();
  flush_fills();
  out_.text("</g>\n</svg>\n");
  out_.overwrite(style_at_, style_sheet(pc_));
  file_.keep(out_.failure());
}

}  // namespace torv
