#pragma once
// A count that grows with every change to what the displays show: the
// window redraws only when it moved, and a flood fill knows whether the
// screen is still the one it filled. The adapters and the graphics screen
// count into the one of their machine.

#include <cstdint>

namespace torv {

class FrameVersion {
 public:
  uint64_t value() const { return value_; }
  void changed() { ++value_; }

 private:
  uint64_t value_ = 0;
};

}  // namespace torv
