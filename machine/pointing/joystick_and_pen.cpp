#include "machine/pointing/joystick_and_pen.h"

namespace torv {

void JoystickAndPen::press_pen(int x, int y) {
  pen_pressed_ = true;
  pen_at_ = {x, y};
}

int JoystickAndPen::pen_read(int n) {
  if (!pen_on_) return 0;
  if (n == 0) {
    const bool pressed = pen_pressed_;
    pen_pressed_ = false;
    return pressed ? -1 : 0;
  }
  return n == 1 ? pen_at_[0] : n == 2 ? pen_at_[1] : 0;
}

}  // namespace torv
