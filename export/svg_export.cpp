#include "export/svg_export.h"

#include <algorithm>
#include <sstream>

#include "machine/files/channels.h"
#include "machine/graphics/raster.h"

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

std::string point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// A dot: the square of one pixel, centred on the pixel's own point.
std::string dot_path(int x, int y) { return "M" + point(x, y) + "m-.5 -.5h1v1h-1z"; }

}  // namespace

// Chains the interpreter's drawing moves into paths: a move that starts
// where the last one ended, in the same colour, continues the path.
class StrokeSink final : public MoveSink {
 public:
  explicit StrokeSink(std::vector<SvgPicture::Shape>& shapes) : shapes_(shapes) {}
  ~StrokeSink() override { finish(); }

  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) override {
    if (!draw) return;
    if (from_x == to_x && from_y == to_y) {
      shapes_.push_back({"<path d=\"" + dot_path(to_x, to_y) + "\" stroke=\"none\" fill=\"", colour, "\"/>"});
      return;
    }
    if (!path_.empty() && (colour != colour_ || from_x != end_x_ || from_y != end_y_)) finish();
    if (path_.empty()) {
      colour_ = colour;
      path_ = "M" + point(from_x, from_y);
    }
    path_ += "L" + point(to_x, to_y);
    end_x_ = to_x;
    end_y_ = to_y;
  }

 private:
  void finish() {
    if (path_.empty()) return;
    shapes_.push_back({"<path d=\"" + path_ + "\" stroke=\"", colour_, "\"/>"});
    path_.clear();
  }

  std::vector<SvgPicture::Shape>& shapes_;
  std::string path_;
  uint8_t colour_ = 0;
  int end_x_ = 0, end_y_ = 0;
};

// Every object starts with an absolute pen-up move, so the current point
// that the screen's ellipses and fills leave behind never reaches a stroke.
void SvgPicture::commands(std::string_view s, const StringTable* table) {
  StrokeSink sink(shapes_);
  interpret_commands(state_, s, sink, table);
}

void SvgPicture::ellipse(int cx, int cy, int r, int colour, double aspect) {
  const HalfAxes a = ellipse_half_axes(r, aspect);
  const auto c = static_cast<uint8_t>(colour & 3);
  if (a.rx == 0 || a.ry == 0) {
    // Too flat for an ellipse: the screen draws a line, or a point.
    StrokeSink sink(shapes_);
    sink.move(cx - a.rx, cy - a.ry, cx + a.rx, cy + a.ry, true, c);
    return;
  }
  shapes_.push_back({"<ellipse cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\" rx=\"" +
                         std::to_string(a.rx) + "\" ry=\"" + std::to_string(a.ry) + "\" stroke=\"",
                     c, "\"/>"});
}

// The region is what the screen's own flood fill changes, found by filling
// a copy of the screen as it stands; runs of changed pixels that repeat
// from row to row make one rectangle.
void SvgPicture::fill(int x, int y, int fill_colour, int border_colour) {
  VideoMemory after = pc_.video();
  fill_region(after, x, y, uint8_t(fill_colour), uint8_t(border_colour));
  const VideoMemory& before = pc_.video();
  struct Run {
    int x, width, top;
  };
  std::vector<Run> open, next;
  std::string d;
  auto close = [&](const Run& r, int bottom) {
    d += "M" + point(r.x, r.top) + "h" + std::to_string(r.width) + "v" + std::to_string(bottom - r.top) + "h-" +
         std::to_string(r.width) + "z";
  };
  for (int row = 0; row <= VideoMemory::height; ++row) {
    next.clear();
    for (int col = 0; row < VideoMemory::height && col < VideoMemory::width; ++col) {
      if (after.pixel(col, row) == before.pixel(col, row)) continue;
      const int start = col;
      while (col + 1 < VideoMemory::width && after.pixel(col + 1, row) != before.pixel(col + 1, row)) ++col;
      next.push_back({start, col + 1 - start, row});
    }
    for (const Run& r : open) {
      const auto same = std::find_if(next.begin(), next.end(),
                                     [&](const Run& n) { return n.x == r.x && n.width == r.width; });
      if (same != next.end()) same->top = r.top;
      else close(r, row);
    }
    open.swap(next);
  }
  if (d.empty()) return;
  shapes_.push_back({"<path transform=\"translate(-.5 -.5)\" d=\"" + d + "\" stroke=\"none\" fill=\"",
                     static_cast<uint8_t>(fill_colour & 3), "\"/>"});
}

void SvgPicture::write(std::ostream& out, const std::string& title, int scale) const {
  const int n = scale == 0 ? 1 : scale;
  out <<
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(320 * n) + "\" height=\"" +
      std::to_string(240 * n) +
      "\" viewBox=\"0 0 320 200\" preserveAspectRatio=\"none\">\n"
      "<title>" + xml_text(title) + "</title>\n"
      "<rect width=\"320\" height=\"200\" fill=\"" + colour_text(pc_.graphics_rgb(0)) + "\"/>\n"
      "<g transform=\"translate(.5 .5)\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
      "stroke-linejoin=\"round\">\n";
  for (const Shape& s : shapes_) out << s.head << colour_text(pc_.graphics_rgb(s.colour)) << s.tail << "\n";
  out << "</g>\n</svg>\n";
}

void SvgPicture::write(const std::filesystem::path& path, const std::string& title, int scale) const {
  std::ostringstream text;
  write(text, title, scale);
  write_whole_file(path, text.view());
}

}  // namespace torv
