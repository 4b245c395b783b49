#include "plotter/plot_pace.h"

#include <algorithm>
#include <cstdio>

namespace torv {

std::string clock_text(std::chrono::seconds s) {
  const long total = long(s.count());
  char text[32];
  if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

std::chrono::seconds plot_time_left(size_t bytes_left, size_t bytes_sent, std::chrono::milliseconds gone,
                                    int bits_per_second) {
  double per_byte = bits_per_second > 0 ? 10.0 / bits_per_second : 0;
  if (bytes_sent > 0) per_byte = std::max(per_byte, double(gone.count()) / 1000.0 / double(bytes_sent));
  return std::chrono::seconds(long(double(bytes_left) * per_byte + 0.5));
}

}  // namespace torv
