#pragma once
// Key script text that moves the pointer as a person would: the digit keys
// (Shift with the keypad) for steps of 10 pixels, the cursor keys for the
// rest, diagonals first.

#include <string>

namespace torv::test {

// From the arrow's tip (or the object's corner) at (x1, y1) to (x2, y2);
// the path must stay on the screen.
std::string pointer_keys(int x1, int y1, int x2, int y2);

// Where pick_first_point starts the arrow's tip.
inline constexpr int first_tip_x = 164, first_tip_y = 104;

}  // namespace torv::test
