#pragma once
// One adapter's text screen: 25 rows of 40 or 80 cells, each a code page 437
// character with a colour attribute, a cursor, and the output rules of the
// print service: control codes, wrapping, and scrolling of rows 1-24 (row 25
// never scrolls).
//
// The colour adapter in graphics mode draws the same cells into its picture;
// it learns of every change through TextScreen::Observer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/hardware.h"

namespace torv {

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15, plus 16 when blinking
  uint8_t bg = 0;  // 0-7
};

class TextScreen {
 public:
  static constexpr int rows = text_rows;
  static constexpr int max_cols = text_columns;

  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void cell_changed(int row, int col) = 0;  // from 1
    virtual void scrolled() = 0;                      // rows 1-24 moved up
    virtual void cleared() = 0;
    virtual void bell() = 0;
  };

  explicit TextScreen(Observer& observer) : observer_(observer) {}

  void clear();
  void locate(int row, int col);
  void set_colours(int fg, int bg) { fg_ = uint8_t(fg); bg_ = uint8_t(bg); }
  void set_width(int cols);  // 40 or 80; clears the screen
  void print(std::string_view s, bool line_end);
  void print_glyph(uint8_t ch) { put(ch); }
  void show_cursor(bool on) { cursor_visible_ = on; }

  int width() const { return width_; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  const Cell& cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  // Row `row` as its characters, exactly width() of them.
  std::string row_text(int row) const;

 private:
  void new_row();
  void put(uint8_t ch);
  void cursor_left();
  void cursor_right();

  Observer& observer_;
  std::array<std::array<Cell, max_cols>, rows> cells_{};
  int width_ = 80;
  int row_ = 1, col_ = 1;
  uint8_t fg_ = 7, bg_ = 0;
  bool cursor_visible_ = false;
  bool wrap_pending_ = false;  // the last column was written; the next character starts a new row
};

}  // namespace torv
