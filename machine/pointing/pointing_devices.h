#pragma once
// The joystick and the light pen, polled by the pointer engine and sampled
// at start-up. JoystickAndPen implements them.
//
//   joystick_axis(0) horizontal, (1) vertical: 0-200, growing to the right
//     and downwards, resting near 100;
//   pen_read(0) non-zero when the pen was pressed since the last such call,
//     (1) and (2) the x and y (pixels) of the last press; 0 while disabled.

namespace torv {

class PointingDevices {
 public:
  virtual ~PointingDevices() = default;
  virtual int joystick_axis(int n) = 0;
  virtual void pen_enable() = 0;
  virtual void pen_disable() = 0;
  virtual int pen_read(int n) = 0;
};

}  // namespace torv
