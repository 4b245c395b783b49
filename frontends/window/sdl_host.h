#pragma once
// The window front end: shows the emulated displays in a resizable window
// (4:3 a display, sharp scaling), delivers keys as a PC keyboard
// would, sounds the beep, reads a joystick, and takes a mouse click on the
// colour display as a light-pen press. Waiting for a key sleeps in SDL's
// event wait instead of spinning, and so does a sleep of the program, which
// keeps the window alive: it is redrawn, keys typed meanwhile are kept, and
// closing it ends the run (WindowClosed).
//
// This is the only part of torv that includes SDL.

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "machine/emulated_pc.h"

namespace torv {

// No display to open a window on.
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user closed the window.
struct WindowClosed {};

class SdlHost final : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  void poll(EmulatedPc& pc) override;
  void sound_beep() override;
  std::chrono::milliseconds now() override;
  void sleep(EmulatedPc& pc, std::chrono::milliseconds duration) override;

  // The window's pixels as last presented (0xRRGGBB), for checks.
  std::vector<uint32_t> read_window(int& width, int& height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace torv
