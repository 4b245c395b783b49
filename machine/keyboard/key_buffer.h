#pragma once
// The emulated keyboard's buffer: the front end pushes keys into it, the
// program takes them out. Each look at the keyboard first gives the host
// its chance to deliver input (and, for a window, to show the screens),
// through the look callback. EmulatedPc owns one and hands it to the
// program as its Keyboard.

#include <deque>
#include <functional>
#include <string>

#include "machine/keyboard/keyboard.h"

namespace torv {

class KeyBuffer final : public Keyboard {
 public:
  explicit KeyBuffer(std::function<void()> look) : look_(std::move(look)) {}
  std::string read_key() override;
  bool take_escape() override;

  void push_key(std::string key) { keys_.push_back(std::move(key)); }
  bool key_waiting() const { return !keys_.empty(); }

 private:
  std::function<void()> look_;
  std::deque<std::string> keys_;
};

}  // namespace torv
