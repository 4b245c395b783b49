#include "machine/screen/display_adapters.h"

#include "machine/hardware.h"
#include "machine/screen/cp437.h"

namespace torv {

class DisplayAdapters::ColourTextObserver final : public TextScreen::Observer {
 public:
  explicit ColourTextObserver(DisplayAdapters& adapters) : a_(adapters) {}
  void cell_changed(int row, int col) override {
    if (a_.colour_graphics()) a_.draw_text_cell(row, col);
    a_.frame_.changed();
  }
  void scrolled() override {
    if (a_.colour_graphics()) a_.scroll_graphics_text();
    a_.frame_.changed();
  }
  void cleared() override {
    if (a_.colour_graphics()) a_.video_.clear();
    a_.frame_.changed();
  }
  void bell() override { a_.beep(); }

 private:
  DisplayAdapters& a_;
};

class DisplayAdapters::MonoTextObserver final : public TextScreen::Observer {
 public:
  explicit MonoTextObserver(DisplayAdapters& adapters) : a_(adapters) {}
  void cell_changed(int, int) override { a_.frame_.changed(); }
  void scrolled() override { a_.frame_.changed(); }
  void cleared() override { a_.frame_.changed(); }
  void bell() override { a_.beep(); }

 private:
  DisplayAdapters& a_;
};

DisplayAdapters::DisplayAdapters(bool two_displays, VideoMemory& video, FrameVersion& frame,
                                 std::function<void()> beep)
    : two_displays_(two_displays),
      video_(video),
      frame_(frame),
      beep_(std::move(beep)),
      colour_observer_(std::make_unique<ColourTextObserver>(*this)),
      mono_observer_(std::make_unique<MonoTextObserver>(*this)),
      colour_text_(std::make_unique<TextScreen>(*colour_observer_)),
      mono_text_(std::make_unique<TextScreen>(*mono_observer_)),
      equipment_(two_displays ? equipment::monochrome : equipment::colour_80_columns) {}

DisplayAdapters::~DisplayAdapters() = default;

bool DisplayAdapters::monochrome_active() const {
  return two_displays_ && (equipment_ & equipment::display_bits) == equipment::monochrome;
}

void DisplayAdapters::locate(int row, int col) {
  text().locate(row, col);
  frame_.changed();
}

void DisplayAdapters::show_cursor(bool on) {
  text().show_cursor(on);
  frame_.changed();
}

// Screen modes apply to the selected adapter; the monochrome one has text only.
void DisplayAdapters::set_screen_mode(ScreenMode mode) {
  if (monochrome_active()) {
    if (mode == ScreenMode::text) mono_text_->clear();
    return;
  }
  if (mode == colour_mode_) return;
  colour_mode_ = mode;
  if (colour_mode_ == ScreenMode::graphics) {
    video_.clear();
    colour_text_->set_width(40);
  } else {
    colour_text_->clear();
  }
  frame_.changed();
}

void DisplayAdapters::set_width(int cols) {
  if (monochrome_active()) {
    mono_text_->set_width(80);
  } else if (colour_mode_ == ScreenMode::text) {
    colour_text_->set_width(cols);
  }
}

void DisplayAdapters::write_equipment_byte(uint8_t b) {
  equipment_ = b;
  frame_.changed();
}

// In graphics mode, text is drawn into the picture with the 8x8 glyphs.
void DisplayAdapters::draw_text_cell(int row, int col) {
  const Cell& cell = colour_text_->cell(row, col);
  const auto& glyph = glyph_8x8(cell.ch);
  const int x0 = (col - 1) * 8, y0 = (row - 1) * 8;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      video_.set_pixel(x0 + c, y0 + r, (glyph[r] & (0x80 >> c)) ? (cell.fg & 3) : 0);
}

void DisplayAdapters::scroll_graphics_text() {
  for (int y = 0; y < 23 * 8; ++y)
    for (int x = 0; x < VideoMemory::width; ++x) video_.set_pixel(x, y, video_.pixel(x, y + 8));
  for (int y = 23 * 8; y < 24 * 8; ++y)
    for (int x = 0; x < VideoMemory::width; ++x) video_.set_pixel(x, y, 0);
}

}  // namespace torv
