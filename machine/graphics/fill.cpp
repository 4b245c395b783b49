// Flood fill on the screen memory.
//
// The region is every pixel reachable from the seed through up, down, left
// and right steps without crossing a pixel of the border colour; all of it
// takes the fill colour, including pixels that already had it. The fill
// works a run of one row at a time: it widens the run to the border on both
// sides, paints it, and pushes the start of every not yet visited run in
// the rows above and below onto an explicit stack. A visited map, not the
// colours, tells which pixels are done, so the fill ends whatever colours
// the region held.

#include <cstdint>
#include <vector>

#include "machine/graphics/raster.h"

namespace torv {
namespace {

struct Seed {
  int x, y;
};

class Fill {
 public:
  Fill(VideoMemory& vm, uint8_t fill, uint8_t border) : vm_(vm), fill_(fill), border_(border) {}

  Region run(int x, int y) {
    stack_.push_back({x, y});
    while (!stack_.empty()) {
      const Seed seed = stack_.back();
      stack_.pop_back();
      if (open(seed.x, seed.y)) fill_run(seed);
    }
    return std::move(visited_);
  }

 private:
  bool open(int x, int y) const {
    return VideoMemory::on_screen(x, y) && !visited_[index(x, y)] && vm_.pixel(x, y) != border_;
  }
  static int index(int x, int y) { return y * VideoMemory::width + x; }

  void fill_run(Seed seed) {
    int left = seed.x;
    int right = seed.x;
    while (open(left - 1, seed.y)) --left;
    while (open(right + 1, seed.y)) ++right;
    for (int x = left; x <= right; ++x) {
      visited_[index(x, seed.y)] = true;
      vm_.set_pixel(x, seed.y, fill_);
    }
    push_runs(left, right, seed.y - 1);
    push_runs(left, right, seed.y + 1);
  }

  // Pushes one seed for each run of open pixels in row y between the columns.
  void push_runs(int left, int right, int y) {
    bool in_run = false;
    for (int x = left; x <= right; ++x) {
      const bool o = open(x, y);
      if (o && !in_run) stack_.push_back({x, y});
      in_run = o;
    }
  }

  VideoMemory& vm_;
  const uint8_t fill_, border_;
  Region visited_ = Region(VideoMemory::width * VideoMemory::height);
  std::vector<Seed> stack_;
};

}  // namespace

Region fill_region(VideoMemory& vm, int x, int y, uint8_t fill, uint8_t border) {
  return Fill(vm, fill & 3, border & 3).run(x, y);
}

}  // namespace torv
