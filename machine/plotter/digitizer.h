#pragma once
// Where the emulated plotter's digitized points come from: a text file, one
// point a line: x, y in plotter units and the pen state (0 up, 1 down), as
// the plotter reports them. Once the file is used up the sight stays at its
// last point. Without a file, or with one that is not a regular file or
// holds a line that is no point, a request to digitize is refused with a
// clear error (a device unavailable ServiceError; the fault of a file is
// told on standard error too). Both readers ask it for points.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torv {

class Digitizer {
 public:
  explicit Digitizer(std::filesystem::path file) : file_(std::move(file)) {}
  // The point the sight is on for the next report.
  void take_point();
  int x() const { return x_; }
  int y() const { return y_; }
  int pen() const { return pen_; }
  // Throws when there are no points to digitize: no file, or a file that
  // cannot be read or holds a line that is not a point.
  void require();

 private:
  void load();
  std::filesystem::path file_;
  bool loaded_ = false;
  std::optional<std::string> fault_;  // why the file gives no points
  std::vector<std::array<int, 3>> points_;
  size_t next_ = 0;
  int x_ = 0, y_ = 0, pen_ = 0;
};

}  // namespace torv
