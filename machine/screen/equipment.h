#pragma once
// The machine's equipment byte, whose display bits (equipment:: in
// machine/hardware.h) tell one display from two and move the text screen
// between the adapters. Start-up and the screen switch read and rewrite it;
// DisplayAdapters implements it.

#include <cstdint>

namespace torv {

class Equipment {
 public:
  virtual ~Equipment() = default;
  virtual uint8_t read_equipment_byte() = 0;
  virtual void write_equipment_byte(uint8_t b) = 0;
};

}  // namespace torv
