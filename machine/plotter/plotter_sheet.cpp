#include "machine/plotter/plotter_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "machine/files/channels.h"
#include "machine/png_image.h"

namespace torv {

namespace {

constexpr uint32_t colours[] = {0x000000, 0xD01010, 0x108020, 0x1030D0, 0x00A0B0, 0xB000B0, 0xC0A000, 0xE07000};
constexpr const char* colour_names[] = {"black", "red", "green", "blue", "cyan", "magenta", "yellow", "orange"};

size_t colour_index(int pen) { return size_t(std::clamp(pen, 1, 8) - 1); }

// Appends what printf's "%.1f" writes for v: straight for the whole and half
// numbers that plotter units nearly always are (both exact in binary, so
// nothing is rounded), through printf for the rest.
void append_tenths(std::string& out, double v) {
  const double twice = 2 * v;
  if (std::fabs(v) < 1e15 && twice == std::floor(twice)) {
    const auto halves = static_cast<long long>(std::fabs(twice));
    if (std::signbit(v)) out += '-';
    out += std::to_string(halves / 2);
    out += halves % 2 ? ".5" : ".0";
    return;
  }
  char text[400];
  const int n = std::snprintf(text, sizeof text, "%.1f", v);
  out.append(text, size_t(std::clamp(n, 0, int(sizeof text) - 1)));
}

}  // namespace

uint32_t PlotterSheet::pen_colour(int pen) { return colours[colour_index(pen)]; }

void PlotterSheet::put_pen(int holder, int pen) {
  if (holder >= 1 && holder <= int(holders_.size())) holders_[size_t(holder - 1)] = pen;
}

int PlotterSheet::pen_in(int holder) const {
  return holder >= 1 && holder <= int(holders_.size()) ? holders_[size_t(holder - 1)] : holder;
}

void PlotterSheet::write_png(const std::filesystem::path& path, double units_per_pixel, int page) const {
  const int w = std::max(1, int(std::lround(width_ / units_per_pixel)));
  const int h = std::max(1, int(std::lround(height_ / units_per_pixel)));
  std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFFFFF);
  auto plot = [&](long x, long y, uint32_t c) {
    if (x >= 0 && x < w && y >= 0 && y < h) pixels[size_t(y) * size_t(w) + size_t(x)] = c;
  };
  for (const Stroke& s : strokes_) {
    if (s.page != page) continue;
    const uint32_t c = pen_colour(s.pen);
    // Sheet y runs up, picture rows down.
    const double x1 = s.x1 / units_per_pixel, y1 = h - 1 - s.y1 / units_per_pixel;
    const double x2 = s.x2 / units_per_pixel, y2 = h - 1 - s.y2 / units_per_pixel;
    const double length = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    if (!std::isfinite(length)) continue;
    // Strokes far off the sheet are clipped to a sensible number of steps.
    const long steps = std::min(long(std::ceil(length)), long(4 * (w + h)));
    for (long i = 0; i <= steps; ++i) {
      const double f = steps == 0 ? 0 : double(i) / double(steps);
      plot(std::lround(x1 + (x2 - x1) * f), std::lround(y1 + (y2 - y1) * f), c);
    }
  }
  torv::write_png(path, w, h, pixels);
}

void PlotterSheet::write_svg(const std::filesystem::path& path, double unit_mm, int page) const {
  write_whole_file(path, [&](std::FILE* f) {
  std::fprintf(f,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.1fmm\" height=\"%.1fmm\" viewBox=\"0 0 %g %g\">\n"
               "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
               "<g transform=\"translate(0 %g) scale(1 -1)\" fill=\"none\" stroke-width=\"%g\" "
               "stroke-linecap=\"round\">\n",
               width_ * unit_mm, height_ * unit_mm, width_, height_, height_, 0.3 / unit_mm);
  // Strokes of one pen in one holder, one after another, are a group that
  // says which pen it is.
  std::string lines;
  const Stroke* group = nullptr;
  for (const Stroke& s : strokes_) {
    if (s.page != page || !std::isfinite(s.x1 + s.y1 + s.x2 + s.y2)) continue;
    if (!group || group->holder != s.holder || group->pen != s.pen) {
      if (group) lines += "</g>\n";
      const std::string holder = std::to_string(s.holder), pen = std::to_string(s.pen);
      lines += "<g class=\"holder" + holder + " pen" + pen + "\"><title>pen holder " + holder + ": pen " + pen + ", " +
               colour_names[colour_index(s.pen)] + "</title>\n";
      group = &s;
    }
    lines += "<line x1=\"";
    append_tenths(lines, s.x1);
    lines += "\" y1=\"";
    append_tenths(lines, s.y1);
    lines += "\" x2=\"";
    append_tenths(lines, s.x2);
    lines += "\" y2=\"";
    append_tenths(lines, s.y2);
    lines += "\" stroke=\"#";
    const uint32_t rgb = pen_colour(s.pen);
    for (int shift = 20; shift >= 0; shift -= 4) lines += "0123456789ABCDEF"[(rgb >> shift) & 15];
    lines += "\"/>\n";
    if (lines.size() >= 1 << 16) {
      std::fwrite(lines.data(), 1, lines.size(), f);
      lines.clear();
    }
  }
  if (group) lines += "</g>\n";
  lines += "</g>\n</svg>\n";
  std::fwrite(lines.data(), 1, lines.size(), f);
  return true;
  });
}

}  // namespace torv
