#pragma once
// The paper of a dot-matrix graphics printer, for printer output that goes
// to a file: the bytes sent are also printed, as such a printer prints
// them, onto pages that are saved as PNG images beside the file, so that a
// user without a printer sees the printout. LPT1.PRN gets LPT1-1.PNG,
// LPT1-2.PNG and so on: the first numbers not yet taken.
//
// The head moves in dots of 1/60 inch across and 1/72 inch down a page of
// 8.5 x 11 inches. The printer takes carriage return, line feed, form feed
// (a new page), TAB with the tab stops of ESC D, the line spacing of ESC A n
// (n/72 inch) once ESC 2 selects it, and ESC K n1 n2 with n1 + 256 n2 bytes
// of 8-dot graphics, one column of dots a byte, the top needle the highest
// bit. A printable character moves the head one character (1/10 inch) on;
// any other escape sequence is passed over with the byte after ESC.
//
// A page is written when the printer ejects it (form feed, or a line feed
// past its foot) and, if it holds dots, when the printer is closed. The
// image has 360 pixels to the inch, black dots on white paper. A page that
// cannot be written is a device fault of the printer (the program says
// the printer is not ready), told with its file and reason on standard
// error; no earlier page is replaced by a part of it.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "machine/files/channels.h"

namespace torv {

class PrinterPaper {
 public:
  static constexpr int dots_across = 510;  // 8.5 inches at 1/60 inch
  static constexpr int dots_down = 792;    // 11 inches at 1/72 inch

  explicit PrinterPaper(std::filesystem::path printer_file) : printer_file_(std::move(printer_file)) {}
  ~PrinterPaper();
  PrinterPaper(const PrinterPaper&) = delete;
  PrinterPaper& operator=(const PrinterPaper&) = delete;

  // Throws ServiceError (a device fault) when a page cannot be written.
  void feed(std::string_view bytes);

 private:
  void take(unsigned char c);
  void line_feed();
  void eject();
  void graphics(unsigned char bits);

  enum class State { text, escape, spacing, tab_stops, graphics_count_low, graphics_count_high, graphics_data };

  std::filesystem::path printer_file_;
  State state_ = State::text;
  int x_ = 0, y_ = 0;          // the head, dots from the page's left and top edges
  int chosen_spacing_ = 12;    // 1/72 inch, as ESC A set it
  int spacing_ = 12;           // 1/72 inch, in use
  std::vector<int> tab_stops_ = {8, 16, 24, 32, 40, 48, 56, 64, 72, 80};  // character columns
  int graphics_left_ = 0;      // graphics bytes still to come
  std::vector<bool> dots_ = std::vector<bool>(dots_across * dots_down);
  bool inked_ = false;
};

// The printer channel, printing its pages too when it writes to a file;
// a device (a printer's device node) is returned as it is.
std::unique_ptr<Channel> with_printed_pages(std::unique_ptr<Channel> printer, const std::filesystem::path& path);

}  // namespace torv
