#pragma once
// The keyboard as the program polls it: never waiting, "" when no key is
// waiting, one character for an ordinary key, or NUL and the scan code
// (keys:: in machine/hardware.h) for the others. Line entry, the menus and
// the pointer call it; KeyBuffer implements it.

#include <string>

namespace torv {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual std::string read_key() = 0;
  // Takes the waiting key only when it is Esc; any other key stays waiting.
  virtual bool take_escape() = 0;
};

}  // namespace torv
