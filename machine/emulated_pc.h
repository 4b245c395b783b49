#pragma once
// The emulated PC: a colour adapter (text screen, 320 x 200 four-colour
// screen memory, background and palette), an optional monochrome adapter
// for text, the equipment byte that selects between them, the keyboard
// buffer, joystick and light pen, the beep, drives, the printer and the
// serial port. It implements Services in plain code; a Host (the window, or
// a key script) feeds it input and shows what it holds.
//
// Calling sequence: build a MachineSetup, construct EmulatedPc with a Host,
// then hand the Services interface to the program. read_key() gives the host
// its chance to deliver input (and, for a window, to show the screens).

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "machine/files/channels.h"
#include "machine/files/dos_name.h"
#include "machine/plotter/emulated_plotter.h"
#include "machine/screen/text_screen.h"
#include "machine/screen/video_memory.h"
#include "machine/serial/serial_device.h"
#include "machine/services.h"

namespace torv {

class EmulatedPc;

class Host {
 public:
  virtual ~Host() = default;
  // Called whenever the program looks for a key: deliver input, show the
  // screens. May throw to end the run (a script that has run out of keys).
  virtual void poll(EmulatedPc& pc) = 0;
  virtual void sound_beep() {}
  // The machine's clock. The host decides how time passes: a window sleeps
  // for real and goes on showing the screens and handling its events (so a
  // closed window ends a long wait too); a key script lets it pass at once.
  virtual std::chrono::milliseconds now() = 0;
  virtual void sleep(EmulatedPc& pc, std::chrono::milliseconds duration) = 0;
};

struct MachineSetup {
  bool two_displays = false;               // monochrome display active at start
  std::filesystem::path program_dir = ".";  // the current drive
  std::map<char, std::filesystem::path> drives;  // A-D default to working_dir
  std::filesystem::path working_dir = ".";
  std::filesystem::path printer;           // empty: LPT1.PRN in working_dir
  std::filesystem::path serial;            // the serial port's tty; empty: the emulated plotter
  std::chrono::milliseconds serial_reply_timeout{10000};  // longest wait for a reply
  std::filesystem::path serial_log;        // every byte of the serial line, when not empty
  std::filesystem::path digitizer;         // the emulated plotter's digitized points
  std::shared_ptr<SerialDevice> serial_device;  // for tests: this device in place of the others
};

class EmulatedPc final : public Services {
 public:
  static constexpr int joystick_rest = 100;  // readings run 0-200

  EmulatedPc(const MachineSetup& setup, Host& host);
  ~EmulatedPc() override;

  // Services.
  void clear_screen() override;
  void locate(int row, int col) override;
  void show_cursor(bool on) override;
  void set_text_color(int fg, int bg) override;
  void set_screen_mode(int mode, bool colour) override;
  void set_width(int cols) override;
  void print_text(std::string_view s, bool line_end) override;
  void print_glyph(uint8_t code) override;
  void beep() override;
  std::string read_key() override;
  bool take_escape() override;
  std::chrono::milliseconds now() override { return host_.now(); }
  void sleep(std::chrono::milliseconds duration) override { host_.sleep(*this, duration); }
  void set_background(int colour) override;
  void set_palette(int palette) override;
  std::optional<DrawError> draw_commands(std::string_view s, const StringTable* table) override;
  void draw_ellipse(int cx, int cy, int r, int colour, double aspect) override;
  void fill_region(int x, int y, int fill_colour, int border_colour) override;
  Block capture_block(int x1, int y1, int x2, int y2) override;
  void place_block(int x, int y, const Block& block, BlockMode mode) override;
  uint8_t read_video_byte(int offset) override;
  void save_video_memory(std::string_view name, int offset, int length) override;
  void load_video_memory(std::string_view name, int offset) override;
  uint8_t read_equipment_byte() override { return equipment_; }
  void write_equipment_byte(uint8_t b) override;
  int joystick_axis(int n) override;
  void pen_enable() override { pen_on_ = true; }
  void pen_disable() override { pen_on_ = false; }
  int pen_read(int n) override;
  void open_text(int number, std::string_view name, FileMode mode) override;
  ReadItem read_items(int number) override;
  void write_items(int number, const std::vector<WriteItem>& items) override;
  void write_quoted_items(int number, const std::vector<WriteItem>& items) override;
  bool at_end(int number) override;
  void commit_file(int number) override;
  void close_file(int number) override;
  void close_all() override;
  void delete_file(std::string_view name) override;
  void rename_file(std::string_view old_name, std::string_view new_name) override;
  std::optional<FileStamp> file_stamp(std::string_view name) override;
  void open_records(int number, std::string_view name, RecordAccess access) override;
  Record get_record(int number, int record) override;
  void put_record(int number, int record, const Record& data) override;
  void choose_plotter_model(int plotter_type) override { plotter_model_ = plotter_type; }
  void open_serial(int number, std::string_view options) override;
  void put_pen_in_holder(int holder, int pen) override {
    if (plotter_) plotter_->put_pen(holder, pen);
  }
  std::string read_line(int number) override;
  void write_line(int number, std::string_view line) override;
  void open_printer(int number) override;
  void write_bytes(int number, std::string_view bytes) override;

  // For the front ends.
  void push_key(std::string key) { keys_.push_back(std::move(key)); }
  bool key_waiting() const { return !keys_.empty(); }
  void set_joystick(int x, int y) { stick_ = {x, y}; }
  void press_pen(int x, int y);

  bool has_monochrome() const { return two_displays_; }
  bool monochrome_active() const { return two_displays_ && (equipment_ & 0x30) == 0x30; }
  bool colour_graphics() const { return colour_mode_ == 1; }
  const TextScreen& colour_text() const { return *colour_text_; }
  const TextScreen& mono_text() const { return *mono_text_; }
  const TextScreen& active_text() const { return monochrome_active() ? *mono_text_ : *colour_text_; }
  const VideoMemory& video() const { return video_; }
  int background() const { return background_; }
  int palette() const { return palette_; }
  // RGB of graphics colour 0-3 with the current background and palette.
  uint32_t graphics_rgb(int colour) const;
  // Grows with every change to what the displays show.
  uint64_t frame_version() const { return frame_version_; }
  int beep_count() const { return beeps_; }

 private:
  class ColourTextObserver;
  class MonoTextObserver;

  TextScreen& text() { return monochrome_active() ? *mono_text_ : *colour_text_; }
  Channel& channel(int number);
  void check_number(int number) const;
  void check_free(int number) const;
  // Throws file already open when a channel has the file open (only one
  // writing it as text, when only_writers).
  void check_not_open(const std::filesystem::path& path, bool only_writers = false) const;
  void install(int number, std::unique_ptr<Channel> channel);
  void report_sheet_failure();
  void draw_text_cell(int row, int col);
  void scroll_graphics_text();
  void changed() { ++frame_version_; }

  Host& host_;
  bool two_displays_;
  Drives drives_;
  std::filesystem::path printer_path_;
  std::filesystem::path working_dir_;
  std::filesystem::path serial_path_;
  SerialLineSettings serial_settings_;
  std::filesystem::path digitizer_path_;
  std::shared_ptr<SerialDevice> serial_device_;
  int plotter_model_ = 0;
  std::shared_ptr<EmulatedPlotter> plotter_;
  std::unique_ptr<ColourTextObserver> colour_observer_;
  std::unique_ptr<MonoTextObserver> mono_observer_;
  std::unique_ptr<TextScreen> colour_text_;
  std::unique_ptr<TextScreen> mono_text_;
  VideoMemory video_;
  DrawState draw_state_;
  int colour_mode_ = 0;  // 0 text, 1 graphics
  int background_ = 0;
  int palette_ = 1;
  uint8_t equipment_;
  std::deque<std::string> keys_;
  std::array<int, 2> stick_{joystick_rest, joystick_rest};
  bool pen_on_ = false;
  bool pen_pressed_ = false;
  std::array<int, 2> pen_at_{0, 0};
  std::array<std::unique_ptr<Channel>, 4> files_;  // numbers 1-3
  uint64_t frame_version_ = 0;
  struct LastFill {
    uint8_t fill = 0, border = 0;
    uint64_t version = ~uint64_t{0};  // frame_version_ right after the fill
    Region region;
  } last_fill_;
  int beeps_ = 0;
};

}  // namespace torv
