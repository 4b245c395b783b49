#include "machine/emulated_pc.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "machine/graphics/draw_commands.h"
#include "machine/graphics/screen_image.h"
#include "machine/hardware.h"
#include "machine/printer/printer_paper.h"
#include "machine/screen/cp437.h"
#include "machine/serial/serial_port.h"

namespace torv {

class EmulatedPc::ColourTextObserver final : public TextScreen::Observer {
 public:
  explicit ColourTextObserver(EmulatedPc& pc) : pc_(pc) {}
  void cell_changed(int row, int col) override {
    if (pc_.colour_graphics()) pc_.draw_text_cell(row, col);
    pc_.changed();
  }
  void scrolled() override {
    if (pc_.colour_graphics()) pc_.scroll_graphics_text();
    pc_.changed();
  }
  void cleared() override {
    if (pc_.colour_graphics()) pc_.video_.clear();
    pc_.changed();
  }
  void bell() override { pc_.beep(); }

 private:
  EmulatedPc& pc_;
};

class EmulatedPc::MonoTextObserver final : public TextScreen::Observer {
 public:
  explicit MonoTextObserver(EmulatedPc& pc) : pc_(pc) {}
  void cell_changed(int, int) override { pc_.changed(); }
  void scrolled() override { pc_.changed(); }
  void cleared() override { pc_.changed(); }
  void bell() override { pc_.beep(); }

 private:
  EmulatedPc& pc_;
};

namespace {
std::map<char, std::filesystem::path> with_default_drives(const MachineSetup& setup) {
  auto drives = setup.drives;
  for (char d = 'A'; d <= 'D'; ++d) drives.try_emplace(d, setup.working_dir);
  return drives;
}
}  // namespace

EmulatedPc::EmulatedPc(const MachineSetup& setup, Host& host)
    : host_(host),
      two_displays_(setup.two_displays),
      drives_(setup.program_dir, with_default_drives(setup)),
      printer_path_(setup.printer.empty() ? setup.working_dir / "LPT1.PRN" : setup.printer),
      working_dir_(setup.working_dir),
      serial_path_(setup.serial),
      serial_settings_{setup.serial_reply_timeout, setup.serial_log},
      digitizer_path_(setup.digitizer),
      serial_device_(setup.serial_device),
      colour_observer_(std::make_unique<ColourTextObserver>(*this)),
      mono_observer_(std::make_unique<MonoTextObserver>(*this)),
      colour_text_(std::make_unique<TextScreen>(*colour_observer_)),
      mono_text_(std::make_unique<TextScreen>(*mono_observer_)),
      equipment_(setup.two_displays ? equipment::monochrome : equipment::colour_80_columns) {}

// The ports close first: the emulated plotter writes its sheet then.
EmulatedPc::~EmulatedPc() {
  for (auto& f : files_) f.reset();
}

// Text screen.

void EmulatedPc::clear_screen() { text().clear(); }
void EmulatedPc::locate(int row, int col) { text().locate(row, col); changed(); }
void EmulatedPc::show_cursor(bool on) { text().show_cursor(on); changed(); }
void EmulatedPc::set_text_color(int fg, int bg) { text().set_colours(fg, bg); }
void EmulatedPc::print_text(std::string_view s, bool line_end) { text().print(s, line_end); }
void EmulatedPc::print_glyph(uint8_t code) { text().print_glyph(code); }

void EmulatedPc::beep() {
  ++beeps_;
  host_.sound_beep();
}

// Screen modes apply to the selected adapter; the monochrome one has text only.
void EmulatedPc::set_screen_mode(int mode, bool) {
  if (monochrome_active()) {
    if (mode == 0) mono_text_->clear();
    return;
  }
  if (mode == colour_mode_) return;
  colour_mode_ = mode == 1 ? 1 : 0;
  if (colour_mode_ == 1) {
    video_.clear();
    colour_text_->set_width(40);
  } else {
    colour_text_->clear();
  }
  changed();
}

void EmulatedPc::set_width(int cols) {
  if (monochrome_active()) {
    mono_text_->set_width(80);
  } else if (colour_mode_ == 0) {
    colour_text_->set_width(cols);
  }
}

// In graphics mode, text is drawn into the picture with the 8x8 glyphs.
void EmulatedPc::draw_text_cell(int row, int col) {
  const Cell& cell = colour_text_->cell(row, col);
  const auto& glyph = glyph_8x8(cell.ch);
  const int x0 = (col - 1) * 8, y0 = (row - 1) * 8;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      video_.set_pixel(x0 + c, y0 + r, (glyph[r] & (0x80 >> c)) ? (cell.fg & 3) : 0);
}

void EmulatedPc::scroll_graphics_text() {
  for (int y = 0; y < 23 * 8; ++y)
    for (int x = 0; x < VideoMemory::width; ++x) video_.set_pixel(x, y, video_.pixel(x, y + 8));
  for (int y = 23 * 8; y < 24 * 8; ++y)
    for (int x = 0; x < VideoMemory::width; ++x) video_.set_pixel(x, y, 0);
}

// Keyboard.

std::string EmulatedPc::read_key() {
  host_.poll(*this);
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool EmulatedPc::take_escape() {
  host_.poll(*this);
  if (keys_.empty() || keys_.front() != "\x1b") return false;
  keys_.pop_front();
  return true;
}

// Graphics.

void EmulatedPc::set_background(int colour) { background_ = colour & 15; changed(); }
void EmulatedPc::set_palette(int palette) { palette_ = palette & 1; changed(); }

uint32_t EmulatedPc::graphics_rgb(int colour) const {
  if (colour == 0) return pc_colours[background_];
  return pc_colours[2 * colour + palette_];
}

std::optional<DrawError> EmulatedPc::draw_commands(std::string_view s, const StringTable* table) {
  changed();
  return torv::draw_commands(video_, draw_state_, s, table);
}

void EmulatedPc::draw_ellipse(int cx, int cy, int r, int colour, double aspect) {
  torv::draw_ellipse(video_, cx, cy, r, uint8_t(colour), aspect);
  draw_state_.x = cx;
  draw_state_.y = cy;
  changed();
}

// An object may carry hundreds of fill points that all name one region.
// Once it is filled, while nothing else has changed on the screen, its
// border pixels are where they were (unless it was filled in the border's
// own colour), so a fill from a point inside it fills the same region:
// again in the same colour it changes nothing, in another it repaints the
// region without searching it.
void EmulatedPc::fill_region(int x, int y, int fill_colour, int border_colour) {
  const uint8_t fill = fill_colour & 3, border = border_colour & 3;
  draw_state_.x = x;
  draw_state_.y = y;
  LastFill& last = last_fill_;
  const bool same_region = last.version == frame_version_ && last.border == border && last.fill != border &&
                           last.region.contains(x, y);
  if (same_region && last.fill == fill) return;
  if (same_region) paint_region(video_, last.region, fill);
  else last.region = torv::fill_region(video_, x, y, fill, border);
  changed();
  last.fill = fill;
  last.border = border;
  last.version = frame_version_;
}

Block EmulatedPc::capture_block(int x1, int y1, int x2, int y2) {
  return torv::capture_block(video_, x1, y1, x2, y2);
}

void EmulatedPc::place_block(int x, int y, const Block& block, BlockMode mode) {
  torv::place_block(video_, x, y, block, mode);
  changed();
}

uint8_t EmulatedPc::read_video_byte(int offset) { return video_.byte(offset); }

namespace {
std::string with_default_extension(std::string_view name) {
  std::string n(name);
  const auto colon = n.find(':');
  if (n.find('.', colon == std::string::npos ? 0 : colon) == std::string::npos) n += ".BAS";
  return n;
}
constexpr uintmax_t largest_screen_image = 7 + 65536 + 1;  // header, a segment, an end mark

}  // namespace

void EmulatedPc::save_video_memory(std::string_view name, int offset, int length) {
  const auto path = drives_.resolve(with_default_extension(name));
  check_not_open(path);
  const auto image = encode_screen_image(video_, offset, length);
  write_whole_file(path, {reinterpret_cast<const char*>(image.data()), image.size()});
}

void EmulatedPc::load_video_memory(std::string_view name, int offset) {
  const auto path = drives_.resolve(with_default_extension(name));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ServiceError(ErrorKind::file_not_found, path.string() + ": file not found");
  // A saved image holds at most one 64 KB segment; anything larger is not
  // one, and is refused before it is read.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > largest_screen_image)
    throw ServiceError(ErrorKind::input_past_end,
                       path.filename().string() + ": not a screen image: " + std::to_string(size) + " bytes");
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (auto fault = decode_screen_image(data, video_, offset))
    throw ServiceError(ErrorKind::input_past_end, path.filename().string() + ": " + *fault);
  changed();
}

void EmulatedPc::write_equipment_byte(uint8_t b) {
  equipment_ = b;
  changed();
}

// Pointing devices.

int EmulatedPc::joystick_axis(int n) { return stick_[n == 1 ? 1 : 0]; }

void EmulatedPc::press_pen(int x, int y) {
  pen_pressed_ = true;
  pen_at_ = {x, y};
}

int EmulatedPc::pen_read(int n) {
  if (!pen_on_) return 0;
  if (n == 0) {
    const bool pressed = pen_pressed_;
    pen_pressed_ = false;
    return pressed ? -1 : 0;
  }
  return n == 1 ? pen_at_[0] : n == 2 ? pen_at_[1] : 0;
}

// Files.

void EmulatedPc::check_number(int number) const {
  if (number < 1 || number > 3)
    throw ServiceError(ErrorKind::bad_file_number, "bad file number " + std::to_string(number));
}

Channel& EmulatedPc::channel(int number) {
  check_number(number);
  if (!files_[number]) throw ServiceError(ErrorKind::bad_file_number, "file " + std::to_string(number) + " is not open");
  return *files_[number];
}

// A file number can take a new file only while nothing is open on it.
void EmulatedPc::check_free(int number) const {
  check_number(number);
  if (files_[number]) throw ServiceError(ErrorKind::file_already_open, "file " + std::to_string(number) + " is open");
}

void EmulatedPc::check_not_open(const std::filesystem::path& path, bool only_writers) const {
  std::error_code ec;
  for (const auto& f : files_) {
    if (f && (!only_writers || f->writes_text()) && !f->path().empty() && std::filesystem::equivalent(f->path(), path, ec))
      throw ServiceError(ErrorKind::file_already_open, path.filename().string() + " is open");
  }
}

void EmulatedPc::install(int number, std::unique_ptr<Channel> channel) {
  files_[number] = std::move(channel);
}

void EmulatedPc::open_text(int number, std::string_view name, FileMode mode) {
  check_free(number);
  const auto path = drives_.resolve(name);
  if (mode == FileMode::input) {
    check_not_open(path, true);
    install(number, open_text_input(path));
  } else {
    check_not_open(path);
    install(number, open_text_output(path, mode));
  }
}

ReadItem EmulatedPc::read_items(int number) { return channel(number).read_items(); }
bool EmulatedPc::at_end(int number) { return channel(number).at_end(); }

void EmulatedPc::commit_file(int number) { channel(number).commit(); }

void EmulatedPc::write_items(int number, const std::vector<WriteItem>& items) {
  std::string line;
  for (const auto& item : items) {
    if (const auto* s = std::get_if<std::string>(&item)) {
      line += *s;
    } else {
      const int v = std::get<int>(item);
      line += (v < 0 ? "" : " ") + std::to_string(v) + " ";
    }
  }
  channel(number).write(line + "\r\n");
}

void EmulatedPc::write_quoted_items(int number, const std::vector<WriteItem>& items) {
  std::string line;
  for (const auto& item : items) {
    if (!line.empty()) line += ',';
    if (const auto* s = std::get_if<std::string>(&item)) line += '"' + *s + '"';
    else line += std::to_string(std::get<int>(item));
  }
  channel(number).write(line + "\r\n");
}

// Closing the serial port draws the emulated plotter's sheet; a sheet that
// could not be written is the closing's failure, once every file is closed.
void EmulatedPc::report_sheet_failure() {
  if (!plotter_) return;
  if (auto failure = plotter_->take_sheet_failure()) throw *failure;
}

void EmulatedPc::close_file(int number) {
  check_number(number);
  files_[number].reset();
  report_sheet_failure();
}

void EmulatedPc::close_all() {
  for (auto& f : files_) f.reset();
  report_sheet_failure();
}

void EmulatedPc::delete_file(std::string_view name) {
  const auto path = drives_.resolve(name);
  if (!std::filesystem::exists(path))
    throw ServiceError(ErrorKind::file_not_found, path.filename().string() + ": file not found");
  check_not_open(path);
  std::error_code ec;
  if (!std::filesystem::remove(path, ec))
    throw ServiceError(ErrorKind::other, path.string() + ": " + ec.message());
}

void EmulatedPc::rename_file(std::string_view old_name, std::string_view new_name) {
  const auto from = drives_.resolve(old_name);
  const auto to = drives_.resolve(new_name);
  if (!std::filesystem::exists(from))
    throw ServiceError(ErrorKind::file_not_found, from.filename().string() + ": file not found");
  if (std::filesystem::exists(to))
    throw ServiceError(ErrorKind::file_already_exists, to.filename().string() + ": file already exists");
  check_not_open(from);
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) throw ServiceError(ErrorKind::other, from.string() + ": " + ec.message());
}

std::optional<FileStamp> EmulatedPc::file_stamp(std::string_view name) {
  std::filesystem::path path;
  try {
    path = drives_.resolve(name);
  } catch (const ServiceError&) {
    return std::nullopt;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{uintmax_t(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

void EmulatedPc::open_records(int number, std::string_view name, RecordAccess access) {
  check_free(number);
  install(number, open_record_file(drives_.resolve(name), access));
}

Record EmulatedPc::get_record(int number, int record) { return channel(number).get_record(record); }

void EmulatedPc::put_record(int number, int record, const Record& data) {
  channel(number).put_record(record, data);
}

// Ports.

// The port's device: a test's own, the tty, or the emulated plotter of the
// configured type, which lives as long as the machine (its sheet and stream
// go on from one opening to the next).
void EmulatedPc::open_serial(int number, std::string_view options) {
  check_free(number);
  const SerialOptions o = parse_serial_options(options);
  std::shared_ptr<SerialDevice> device = serial_device_;
  if (!device && !serial_path_.empty()) {
    device = open_tty_device(serial_path_, o);
  } else if (!device) {
    if (plotter_model_ < 1 || plotter_model_ > 3)
      throw ServiceError(ErrorKind::device_io_error, "no plotter is connected to the serial port");
    if (!plotter_ || plotter_->plotter_type() != plotter_model_)
      plotter_ = std::make_shared<EmulatedPlotter>(plotter_model_, working_dir_, digitizer_path_);
    plotter_->open();
    device = plotter_;
  }
  SerialClock clock{[this] { return host_.now(); }, [this](std::chrono::milliseconds d) { host_.sleep(*this, d); }};
  install(number, open_serial_line(std::move(device), serial_settings_, std::move(clock)));
}

std::string EmulatedPc::read_line(int number) { return channel(number).read_line(); }

void EmulatedPc::write_line(int number, std::string_view line) {
  channel(number).write(std::string(line) + "\r");
}

void EmulatedPc::open_printer(int number) {
  check_free(number);
  install(number, with_printed_pages(open_printer_channel(printer_path_), printer_path_));
}

void EmulatedPc::write_bytes(int number, std::string_view bytes) { channel(number).write(bytes); }

}  // namespace torv
