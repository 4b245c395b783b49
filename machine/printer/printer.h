#pragma once
// The printer on the first parallel port, as the screen print uses it: it
// is opened on a file number (closed with the other files) and takes raw
// bytes, with no line ends put in. PrinterPort implements it.

#include <string_view>

namespace torv {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void open_printer(int number) = 0;
  virtual void write_bytes(int number, std::string_view bytes) = 0;
};

}  // namespace torv
