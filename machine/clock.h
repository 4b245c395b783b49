#pragma once
// The machine's clock. now() is a monotonic time from an arbitrary start;
// sleep() lets time pass. Every wait of the program (a delay, a wait for a
// device) goes through these two, so that the headless front end can let
// it pass at once and the window stays alive while it runs. The host of
// the emulated PC decides how time passes.

#include <chrono>

namespace torv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::milliseconds now() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace torv
