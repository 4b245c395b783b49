#include "machine/keyboard/key_buffer.h"

namespace torv {

std::string KeyBuffer::read_key() {
  look_();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool KeyBuffer::take_escape() {
  look_();
  if (keys_.empty() || keys_.front() != "\x1b") return false;
  keys_.pop_front();
  return true;
}

}  // namespace torv
