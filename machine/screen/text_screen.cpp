#include "machine/screen/text_screen.h"

#include <algorithm>

namespace torv {

namespace {
constexpr uint8_t bell_code = 7, line_feed = 10, form_feed = 12, carriage_return = 13;
constexpr uint8_t cursor_right_code = 28, cursor_left_code = 29;

bool is_control(uint8_t c) {
  return c == bell_code || c == line_feed || c == form_feed || c == carriage_return ||
         c == cursor_right_code || c == cursor_left_code;
}
}  // namespace

void TextScreen::clear() {
  for (auto& r : cells_) r.fill(Cell{' ', fg_, bg_});
  row_ = col_ = 1;
  wrap_pending_ = false;
  observer_.cleared();
}

void TextScreen::locate(int row, int col) {
  row_ = std::clamp(row, 1, rows);
  col_ = std::clamp(col, 1, width_);
  wrap_pending_ = false;
}

void TextScreen::set_width(int cols) {
  width_ = cols == 40 ? 40 : 80;
  clear();
}

std::string TextScreen::row_text(int row) const {
  std::string s;
  for (int c = 0; c < width_; ++c) s += static_cast<char>(cells_[row - 1][c].ch);
  return s;
}

// A new row below row 24 scrolls rows 1-24; row 25 is written only where
// the cursor is placed and never scrolls.
void TextScreen::new_row() {
  col_ = 1;
  wrap_pending_ = false;
  if (row_ < rows - 1) {
    ++row_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.begin() + (rows - 1), cells_.begin());
  cells_[rows - 2].fill(Cell{' ', fg_, bg_});
  row_ = rows - 1;
  observer_.scrolled();
}

// A character in the last column leaves the cursor there; only the next
// character goes on to the next row. So a text that fills a row and then
// ends its line takes that one row, and the last column of row 25 can be
// written without scrolling.
void TextScreen::put(uint8_t ch) {
  if (wrap_pending_) new_row();
  cells_[row_ - 1][col_ - 1] = Cell{ch, fg_, bg_};
  observer_.cell_changed(row_, col_);
  if (col_ < width_) ++col_;
  else wrap_pending_ = true;
}

// With a wrap pending the cursor stands just past the last column: one
// step left is the last column again.
void TextScreen::cursor_left() {
  if (wrap_pending_) {
    wrap_pending_ = false;
  } else if (col_ > 1) {
    --col_;
  } else if (row_ > 1) {
    --row_;
    col_ = width_;
  }
}

void TextScreen::cursor_right() {
  if (wrap_pending_) new_row();
  if (col_ < width_) ++col_;
  else new_row();
}

void TextScreen::print(std::string_view s, bool line_end) {
  // An item that does not fit on the rest of the row starts on the next one.
  const auto glyphs = std::count_if(s.begin(), s.end(), [](char c) { return !is_control(uint8_t(c)); });
  if (col_ > 1 && glyphs > width_ - col_ + 1) new_row();
  for (unsigned char c : s) {
    switch (c) {
      case bell_code: observer_.bell(); break;
      case cursor_left_code: cursor_left(); break;
      case cursor_right_code: cursor_right(); break;
      case form_feed: clear(); break;
      case carriage_return:
      case line_feed: new_row(); break;
      default: put(c);
    }
  }
  if (line_end) new_row();
}

}  // namespace torv
