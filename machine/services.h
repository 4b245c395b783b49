#pragma once
// The one interface through which the program reaches its machine: the text
// and graphics screens, the keyboard, the joystick and light pen, the beep,
// the clock, files on DOS-style drives, the printer and the serial port.
//
// The program calls these services and nothing else; EmulatedPc implements
// them in plain code, and the front ends (a window, or a key script for
// tests) only feed it keys and show what it holds. Every failure of a file
// or device service is thrown as ServiceError with its ErrorKind; nothing
// here returns an error code.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lang/command_interpreter.h"
#include "machine/errors.h"
#include "machine/graphics/raster.h"

namespace torv {

enum class FileMode { input, output, append };

// A record file is opened for reading alone unless it is to be written, so
// that read-only program files (an installed copy, a write-protected
// diskette) can still be read.
enum class RecordAccess { read, update };

// One item of a text line: a string in quotes or an integer as digits.
using WriteItem = std::variant<std::string, int>;

// One item as read: its text, and whether it stood in double quotes.
struct ReadItem {
  std::string text;
  bool quoted = false;
  // The item is not as it was written: its quotes ran to the end of the
  // input (a file cut short), or it held a NUL byte (what a power loss can
  // leave in place of a file's last blocks).
  bool damaged = false;
};

using Record = std::array<uint8_t, 128>;

// What tells a changed file from an unchanged one: its size and the times
// of its last write and last change.
struct FileStamp {
  uintmax_t size = 0;
  int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

class Services {
 public:
  virtual ~Services() = default;

  // Text screen (rows and columns from 1).
  virtual void clear_screen() = 0;
  virtual void locate(int row, int col) = 0;
  virtual void show_cursor(bool on) = 0;
  virtual void set_text_color(int fg, int bg) = 0;
  virtual void set_screen_mode(int mode, bool colour) = 0;
  virtual void set_width(int cols) = 0;
  virtual void print_text(std::string_view s, bool line_end) = 0;
  // One character's glyph at the cursor, whatever its code: a control code
  // shows as its symbol instead of being carried out.
  virtual void print_glyph(uint8_t code) = 0;
  virtual void beep() = 0;

  // Keyboard: "" when no key is waiting, one character, or NUL + scan code.
  virtual std::string read_key() = 0;
  // Takes the waiting key only when it is Esc; any other key stays waiting.
  virtual bool take_escape() = 0;

  // Graphics.
  virtual void set_background(int colour) = 0;
  virtual void set_palette(int palette) = 0;
  // A malformed string is drawn up to the fault and reported in the result.
  virtual std::optional<DrawError> draw_commands(std::string_view s,
                                                 const StringTable* table = nullptr) = 0;
  virtual void draw_ellipse(int cx, int cy, int r, int colour, double aspect) = 0;
  virtual void fill_region(int x, int y, int fill_colour, int border_colour) = 0;
  virtual Block capture_block(int x1, int y1, int x2, int y2) = 0;
  virtual void place_block(int x, int y, const Block& block, BlockMode mode) = 0;
  virtual uint8_t read_video_byte(int offset) = 0;
  virtual void save_video_memory(std::string_view name, int offset, int length) = 0;
  virtual void load_video_memory(std::string_view name, int offset) = 0;
  virtual uint8_t read_equipment_byte() = 0;
  virtual void write_equipment_byte(uint8_t b) = 0;

  // The clock. now() is a monotonic time from an arbitrary start; sleep()
  // lets time pass. Every wait of the program (a delay, a wait for a device)
  // goes through these two, so that the headless front end can let it pass
  // at once and the window stays alive while it runs.
  virtual std::chrono::milliseconds now() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;

  // Pointing devices.
  virtual int joystick_axis(int n) = 0;
  virtual void pen_enable() = 0;
  virtual void pen_disable() = 0;
  virtual int pen_read(int n) = 0;

  // Text files, file numbers 1-3. Names are DOS names: an optional drive
  // letter and colon, an 8.3 name; no drive means the program's own drive.
  virtual void open_text(int number, std::string_view name, FileMode mode) = 0;
  virtual ReadItem read_items(int number) = 0;
  virtual void write_items(int number, const std::vector<WriteItem>& items) = 0;
  virtual void write_quoted_items(int number, const std::vector<WriteItem>& items) = 0;
  virtual bool at_end(int number) = 0;
  // Puts everything written to the file so far on the disk itself (not just
  // into the host's buffers), so that it survives a crash or power failure.
  virtual void commit_file(int number) = 0;
  // Closing the serial port may fail after the port is closed: the emulated
  // plotter could not write its sheet.
  virtual void close_file(int number) = 0;
  virtual void close_all() = 0;
  virtual void delete_file(std::string_view name) = 0;
  virtual void rename_file(std::string_view old_name, std::string_view new_name) = 0;
  // The stamp of a file, without opening it; nothing when there is none.
  virtual std::optional<FileStamp> file_stamp(std::string_view name) = 0;

  // Record files of 128-byte records, numbered from 1.
  virtual void open_records(int number, std::string_view name, RecordAccess access) = 0;
  virtual Record get_record(int number, int record) = 0;
  virtual void put_record(int number, int record, const Record& data) = 0;

  // Ports. The serial port sends lines ended by a carriage return alone;
  // read_items on it waits for a carriage return, read_line takes a reply
  // line whole. The printer takes raw bytes. Without a serial device of its
  // own, the machine keeps an emulated plotter on the port, of the type
  // (1-3) last chosen here.
  virtual void choose_plotter_model(int plotter_type) = 0;
  virtual void open_serial(int number, std::string_view options) = 0;
  virtual std::string read_line(int number) = 0;
  virtual void write_line(int number, std::string_view line) = 0;
  // The person at the plotter has put the pen of colour pen in the pen
  // holder, as the program asked: the emulated plotter draws that holder
  // in the pen's colour from now on; a real plotter needs nothing told.
  virtual void put_pen_in_holder(int holder, int pen) = 0;
  virtual void open_printer(int number) = 0;
  virtual void write_bytes(int number, std::string_view bytes) = 0;
};

}  // namespace torv
