#pragma once
// The emulated joystick and light pen: the front end moves the stick and
// presses the pen, the program polls them. EmulatedPc owns one and hands it
// to the program as its PointingDevices.

#include <array>

#include "machine/pointing/pointing_devices.h"

namespace torv {

class JoystickAndPen final : public PointingDevices {
 public:
  static constexpr int joystick_rest = 100;  // readings run 0-200

  int joystick_axis(int n) override { return stick_[n == 1 ? 1 : 0]; }
  void pen_enable() override { pen_on_ = true; }
  void pen_disable() override { pen_on_ = false; }
  int pen_read(int n) override;

  void set_joystick(int x, int y) { stick_ = {x, y}; }
  void press_pen(int x, int y);

 private:
  std::array<int, 2> stick_{joystick_rest, joystick_rest};
  bool pen_on_ = false;
  bool pen_pressed_ = false;
  std::array<int, 2> pen_at_{0, 0};
};

}  // namespace torv
