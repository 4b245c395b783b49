#include "export/svg_export.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "machine/files/channels.h"

namespace torv {

namespace {

// Where a shape's colour goes in the temporary file: this byte, then the
// colour's digit. Nothing else the picture writes holds it.
constexpr char colour_mark = '\x01';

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

void append_number(std::string& s, int v) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  s.append(digits, end);
}

void append_point(std::string& s, int x, int y) {
  append_number(s, x);
  s += ' ';
  append_number(s, y);
}

std::string point(int x, int y) {
  std::string s;
  append_point(s, x, y);
  return s;
}

// A dot: the square of one pixel, centred on the pixel's own point.
std::string dot_path(int x, int y) { return "M" + point(x, y) + "m-.5 -.5h1v1h-1z"; }

// The region's pixels as rectangles: runs of pixels that repeat from row to
// row make one rectangle, each written when its run ends.
std::string rectangles(const Region& region) {
  struct Run {
    int x, width, top;
  };
  std::vector<Run> open, next;
  std::string d;
  auto close = [&](const Run& r, int bottom) {
    d += "M" + point(r.x, r.top) + "h" + std::to_string(r.width) + "v" + std::to_string(bottom - r.top) + "h-" +
         std::to_string(r.width) + "z";
  };
  constexpr int words = Region::row_words;
  for (int row = 0; row <= VideoMemory::height; ++row) {
    next.clear();
    const uint64_t* bits = row < VideoMemory::height ? region.row(row) : nullptr;
    // The first pixel from x on that is in the region (set) or not (clear).
    auto find = [&](int x, bool set) {
      int w = x / 64;
      uint64_t b = (set ? bits[w] : ~bits[w]) & (~uint64_t{0} << (x % 64));
      while (!b && ++w < words) b = set ? bits[w] : ~bits[w];
      return w < words ? 64 * w + std::countr_zero(b) : VideoMemory::width;
    };
    for (int col = 0; bits && (col = find(col, true)) < VideoMemory::width;) {
      const int end = find(col, false);
      next.push_back({col, end - col, row});
      col = end;
      if (col >= VideoMemory::width) break;
    }
    for (const Run& r : open) {
      const auto same = std::find_if(next.begin(), next.end(),
                                     [&](const Run& n) { return n.x == r.x && n.width == r.width; });
      if (same != next.end()) same->top = r.top;
      else close(r, row);
    }
    open.swap(next);
  }
  return d;
}

}  // namespace

SvgPicture::SvgPicture(const EmulatedPc& pc) : pc_(pc), spill_(nullptr, &std::fclose) {}

void SvgPicture::shape(const std::string& head, uint8_t colour, const std::string& tail) {
  shapes_ += head;
  shapes_ += colour_mark;
  shapes_ += char('0' + (colour & 3));
  shapes_ += tail;
  shapes_ += '\n';
  if (shapes_.size() >= kept_in_memory) spill();
}

void SvgPicture::spill() {
  if (failure_ == 0 && !spill_) {
    spill_.reset(std::tmpfile());
    if (!spill_) failure_ = errno;
  }
  if (failure_ == 0 && std::fwrite(shapes_.data(), 1, shapes_.size(), spill_.get()) != shapes_.size())
    failure_ = errno != 0 ? errno : EIO;
  shapes_.clear();
}

void SvgPicture::finish_path() {
  if (path_.empty()) return;
  shape("<path d=\"" + path_ + "\" stroke=\"", path_colour_, "\"/>");
  path_.clear();
}

void SvgPicture::move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) {
  if (!draw) return;
  flush_fills();
  if (from_x == to_x && from_y == to_y) {
    shape("<path d=\"" + dot_path(to_x, to_y) + "\" stroke=\"none\" fill=\"", colour, "\"/>");
    return;
  }
  if (!path_.empty() && (colour != path_colour_ || from_x != end_x_ || from_y != end_y_)) finish_path();
  if (path_.empty()) {
    path_colour_ = colour;
    path_ = "M";
    append_point(path_, from_x, from_y);
  }
  path_ += 'L';
  append_point(path_, to_x, to_y);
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
  shape("<ellipse cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\" rx=\"" + std::to_string(a.rx) +
            "\" ry=\"" + std::to_string(a.ry) + "\" stroke=\"",
        colour, "\"/>");
}

// A pixel takes the colour of the last fill that changed it.
void SvgPicture::filled(const Region& changed, uint8_t colour) {
  for (int c = 0; c < 4; ++c) {
    if (c != colour && !fill_used_[size_t(c)]) continue;
    fill_used_[size_t(c)] = true;
    for (int y = 0; y < VideoMemory::height; ++y) {
      const uint64_t* from = changed.row(y);
      uint64_t* to = fills_[c].row(y);
      for (int w = 0; w < Region::row_words; ++w) to[w] = c == colour ? to[w] | from[w] : to[w] & ~from[w];
    }
  }
}

void SvgPicture::flush_fills() {
  for (int c = 0; c < 4; ++c) {
    if (!fill_used_[size_t(c)]) continue;
    fill_used_[size_t(c)] = false;
    const std::string d = rectangles(fills_[c]);
    fills_[c] = Region();
    if (!d.empty()) shape("<path transform=\"translate(-.5 -.5)\" d=\"" + d + "\" stroke=\"none\" fill=\"", uint8_t(c), "\"/>");
  }
}

void SvgPicture::write(const std::filesystem::path& path, const std::string& title, int scale) {
  finish_path();
  flush_fills();
  std::array<std::string, 4> colours;
  for (int c = 0; c < 4; ++c) colours[size_t(c)] = colour_text(pc_.graphics_rgb(c));
  // The shapes as they were kept, each colour mark and digit replaced by
  // the colour; a mark may end one piece and its digit begin the next.
  bool marked = false;
  auto put = [&](std::FILE* out, const char* bytes, size_t n) {
    const char* const end = bytes + n;
    for (const char* at = bytes; at < end;) {
      if (marked) {
        const std::string& c = colours[size_t((*at++ - '0') & 3)];
        if (std::fwrite(c.data(), 1, c.size(), out) != c.size()) return false;
        marked = false;
        continue;
      }
      const char* mark = static_cast<const char*>(std::memchr(at, colour_mark, size_t(end - at)));
      const char* stop = mark ? mark : end;
      if (std::fwrite(at, 1, size_t(stop - at), out) != size_t(stop - at)) return false;
      at = stop;
      if (mark) {
        marked = true;
        ++at;
      }
    }
    return true;
  };
  const int n = scale == 0 ? 1 : scale;
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(320 * n) + "\" height=\"" +
      std::to_string(240 * n) +
      "\" viewBox=\"0 0 320 200\" preserveAspectRatio=\"none\">\n"
      "<title>" + xml_text(title) + "</title>\n"
      "<rect width=\"320\" height=\"200\" fill=\"" + colours[0] + "\"/>\n"
      "<g transform=\"translate(.5 .5)\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
      "stroke-linejoin=\"round\">\n";
  write_whole_file(path, [&](std::FILE* out) {
    std::fputs(head.c_str(), out);
    if (spill_ && failure_ == 0) {
      std::FILE* kept = spill_.get();
      if (std::fflush(kept) != 0) failure_ = errno;
      std::rewind(kept);
      std::vector<char> piece(1 << 16);
      for (size_t got; failure_ == 0 && (got = std::fread(piece.data(), 1, piece.size(), kept)) > 0;)
        if (!put(out, piece.data(), got)) return false;
      if (failure_ == 0 && std::ferror(kept)) failure_ = errno != 0 ? errno : EIO;
    }
    // A shape that could not be kept fails the picture, for the reason it failed.
    if (failure_ != 0) {
      errno = failure_;
      return false;
    }
    if (!put(out, shapes_.data(), shapes_.size())) return false;
    std::fputs("</g>\n</svg>\n", out);
    return !std::ferror(out);
  });
}

}  // namespace torv
