/*
 * Turns the bytes a program sends to a plotter into lines on a sheet and into queued replies.
 * EmulatedPlotter::send copies the bytes to the open stream file and then feeds them to one of two
 * character-by-character state machines, chosen by plotter type at construction. A reader keeps
 * its state between calls, so an instruction may be split over several sends. The readers work on
 * the sheet, reply string and digitizer that EmulatedPlotter owns, and replies gather there until
 * receive takes them all. close writes the sheet out without emptying it, so a later open goes on
 * drawing on the same one.
 */
#include "services/ports/emulated_plotter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace torv {

namespace {

constexpr double hpgl_sheet_width = 10900, hpgl_sheet_height = 7650;  // A4, 0.025 mm units
constexpr double hpgl_p1_x = 430, hpgl_p1_y = 200, hpgl_p2_x = 10430, hpgl_p2_y = 7400;
constexpr double step_sheet_width = 4200, step_sheet_height = 2970;  // A3, 0.1 mm steps
constexpr double hpgl_unit_mm = 0.025, step_unit_mm = 0.1;
// Positions are held to this range too, so repeated relative moves cannot grow without limit and
// std::lround of a position fits even a 32-bit long.
constexpr double largest_number = 1e9;  // numbers beyond are held here

[[noreturn]] void digitizer_failure(const std::string& why) {
  throw ServiceError(ErrorKind::device_unavailable, why);
}

std::string number_reply(long v) { return std::to_string(v); }

// HP-GL: two-letter instructions with numbers separated by commas or
// blanks, ended by ";" or the next instruction; the escape sequences of
// the handshake beside them.
class HpglReader final : public PlotterReader {
 public:
  HpglReader(int type, PlotterSheet& sheet, std::string& replies, Digitizer& digitizer)
      : sheet_(sheet), replies_(replies), digitizer_(digitizer), type3_(type == 3) {
    if (type3_) enquiry_ = 7;
    // The four scaling point fields have no initialiser of their own; this call gives them values
    // before a move or OP can read them.
    initialise();
  }

  void feed(std::string_view bytes) override {
    for (unsigned char c : bytes) take(c);
  }

 private:
  // mnemonic means that one letter has been read, parameters that both have. label swallows text,
  // and the three escape states follow ESC, then ".", then the letter and its text.
  enum class State { idle, mnemonic, parameters, label, escape, escape_letter, escape_parameters };

  // Leaves the pen position, the pen number and the handshake alone. The caller puts the pen away
  // for IN only, so DF keeps the pen in use.
  void initialise() {
    p1x_ = hpgl_p1_x, p1y_ = hpgl_p1_y, p2x_ = hpgl_p2_x, p2y_ = hpgl_p2_y;
    scaled_ = false;
    relative_ = false;
    pen_down_ = false;
  }

  void take(unsigned char c) {
    if (c == 27) {
      // ESC also ends an instruction: "PD100,100" followed by ESC is carried out before the escape
      // sequence is read. A label is cut short in the same way.
      finish_instruction();
      state_ = State::escape;
      return;
    }
    switch (state_) {
      case State::escape:
        state_ = c == '.' ? State::escape_letter : State::idle;
        return;
      case State::escape_letter:
        escape_letter_ = char(c);
        escape_text_.clear();
        // These letters are followed by text up to ":", so they act only at the colon; other
        // letters act at once.
        if (std::string_view("@HIMNST").find(char(c)) != std::string_view::npos) {
          state_ = State::escape_parameters;
        } else {
          state_ = State::idle;
          escape(char(c));
        }
        return;
      case State::escape_parameters:
        if (c == ':') {
          state_ = State::idle;
          escape(escape_letter_);
        } else if (escape_text_.size() < 64) {
          // Text beyond 64 characters is dropped, but the state still waits for the colon.
          escape_text_ += char(c);
        }
        return;
      case State::label:
        if (c == 3) state_ = State::idle;
        return;
      default: break;
    }
    // Tested after the escape and label states, where the same character is plain text. Between
    // the digits of a number it is answered without disturbing the number. Zero means that no
    // enquiry character is set.
    if (enquiry_ != 0 && c == enquiry_) {
      replies_ += acknowledgement_;
      return;
    }
    if (std::isalpha(c)) {
      if (state_ == State::mnemonic) {
        mnemonic_ += char(std::toupper(c));
        if (mnemonic_ == "LB") {
          state_ = State::label;
          return;
        }
        state_ = State::parameters;
        number_.clear();
        parameters_.clear();
        return;
      }
      // A new letter ends the instruction before it, so "PU10,20PD" carries out PU with 10 and 20
      // when the second P arrives.
      finish_instruction();
      mnemonic_ = std::string(1, char(std::toupper(c)));
      state_ = State::mnemonic;
      return;
    }
    if (state_ == State::mnemonic) state_ = State::idle;  // not an instruction
    if (state_ != State::parameters) return;
    if (c == ';') {
      finish_instruction();
    } else if (c == '-' || c == '+') {
      // A sign begins a new number without needing a separator: "10-5" gives 10 and -5.
      end_number();
      number_ = std::string(1, char(c));
    } else if (std::isdigit(c) || c == '.') {
      if (number_.size() < 32) number_ += char(c);
    } else if (c == ',' || c == ' ') {
      end_number();
    }
  }

  void end_number() {
    // Doubled separators add nothing: "10,,20" gives two parameters, not three. A sign without
    // digits counts as 0.
    if (number_.empty()) return;
    double v = std::atof(number_.c_str());
    parameters_.push_back(std::clamp(v, -largest_number, largest_number));
    number_.clear();
  }

  void finish_instruction() {
    if (state_ != State::parameters) {
      state_ = state_ == State::mnemonic ? State::idle : state_;
      return;
    }
    end_number();
    // The state is idle before the instruction runs, because DP and OD can throw; the next send
    // then starts from idle instead of repeating the instruction.
    state_ = State::idle;
    instruction(mnemonic_, parameters_);
    parameters_.clear();
  }

  void instruction(const std::string& m, const std::vector<double>& a) {
    if (m == "IN" || m == "DF") {
      initialise();
      if (m == "IN") pen_ = 0;
    } else if (m == "IP") {
      if (a.size() >= 4) p1x_ = a[0], p1y_ = a[1], p2x_ = a[2], p2y_ = a[3];
    } else if (m == "SC") {
      // Equal limits would make moves divide by zero, so they are ignored and the old scale stays.
      // SC without numbers turns scaling off; one to three numbers change nothing.
      if (a.size() >= 4 && a[0] != a[1] && a[2] != a[3]) {
        scaled_ = true;
        xmin_ = a[0], xmax_ = a[1], ymin_ = a[2], ymax_ = a[3];
      } else if (a.empty()) {
        scaled_ = false;
      }
    } else if (m == "PA" || m == "PR") {
      relative_ = m == "PR";
      moves(a);
    } else if (m == "PU" || m == "PD") {
      // The pen state is set before the moves, so "PD100,200" draws to the point and "PU100,200"
      // only travels there.
      pen_down_ = m == "PD";
      moves(a);
    } else if (m == "SP") {
      // Held to 0-8 and cut to a whole number: 12 takes pen 8 and 2.7 takes pen 2. Pen 0 moves
      // without drawing.
      pen_ = a.empty() ? 0 : int(std::clamp(a[0], 0.0, 8.0));
    } else if (m == "DP") {
      // Throws before the point is marked as ready. Once it is, OS answers 20 instead of 16 until
      // OD or DC clears the mark.
      digitizer_.require();
      point_ready_ = true;
    } else if (m == "DC") {
      point_ready_ = false;
    } else if (m == "OD") {
      // A point is reported once: the mark is cleared here, so a second OD without a new DP gets
      // the pen position.
      const bool ready = point_ready_;
      point_ready_ = false;
      if (ready) digitizer_.take_point();
      if (ready) replies_ += number_reply(digitizer_.x()) + "," + number_reply(digitizer_.y()) + "," +
                             number_reply(digitizer_.pen()) + "\r";
      else position_reply();
    } else if (m == "OA" || m == "OC") {
      position_reply();
    } else if (m == "OS") {
      replies_ += number_reply(point_ready_ ? 4 + 16 : 16) + "\r";
    } else if (m == "OI") {
      replies_ += std::string(type3_ ? "7580B" : "7470A") + "\r";
    } else if (m == "OE") {
      replies_ += "0\r";
    } else if (m == "OP") {
      replies_ += number_reply(std::lround(p1x_)) + "," + number_reply(std::lround(p1y_)) + "," +
                  number_reply(std::lround(p2x_)) + "," + number_reply(std::lround(p2y_)) + "\r";
    }
  }

  void position_reply() {
    replies_ += number_reply(std::lround(x_)) + "," + number_reply(std::lround(y_)) + "," + (pen_down_ ? "1" : "0") +
                "\r";
  }

  // Pairs of coordinates in user units when scaling is on.
  void moves(const std::vector<double>& a) {
    // With the default scaling points, "SC0,100,0,100" gives fx = 10000 / 100 = 100 and fy = 7200
    // / 100 = 72. "PA50,50" then goes to 430 + 5000 = 5430 and 200 + 3600 = 3800. Relative moves
    // use the factors but not the origin. x_ and y_ stay in plotter units.
    const double fx = scaled_ ? (p2x_ - p1x_) / (xmax_ - xmin_) : 1;
    const double fy = scaled_ ? (p2y_ - p1y_) / (ymax_ - ymin_) : 1;
    // A last number without a partner is ignored.
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
      double tx, ty;
      if (relative_) {
        tx = x_ + a[i] * fx;
        ty = y_ + a[i + 1] * fy;
      } else if (scaled_) {
        tx = p1x_ + (a[i] - xmin_) * fx;
        ty = p1y_ + (a[i + 1] - ymin_) * fy;
      } else {
        tx = a[i], ty = a[i + 1];
      }
      tx = std::clamp(tx, -largest_number, largest_number);
      ty = std::clamp(ty, -largest_number, largest_number);
      if (pen_down_ && pen_ > 0) sheet_.draw(pen_, x_, y_, tx, ty);
      x_ = tx, y_ = ty;
    }
  }

  // ESC.I sets the handshake: block size; enquiry character; the
  // acknowledgement's characters. The rest are answered or read over.
  void escape(char letter) {
    if (letter == 'I') {
      std::vector<int> fields;
      std::string field;
      // The added ";" closes the last field in the same branch as the others. "81;5;6" gives the
      // fields 81, 5 and 6: enquiry character 5, acknowledgement character 6, and the first field
      // is not used.
      for (char c : escape_text_ + ";") {
        if (c == ';') {
          // -1 marks a field left empty, which is different from a given 0; an empty second field
          // keeps the present enquiry character.
          fields.push_back(field.empty() ? -1 : std::atoi(field.c_str()));
          field.clear();
        } else {
          field += c;
        }
      }
      if (fields.size() > 1 && fields[1] >= 0) enquiry_ = fields[1] & 0x7F;
      acknowledgement_.clear();
      for (size_t i = 2; i < fields.size(); ++i)
        if (fields[i] >= 0) acknowledgement_ += char(fields[i] & 0x7F);
    } else if (letter == 'B' || letter == 'L') {
      replies_ += "1024\r";  // buffer space, buffer size: never full
    } else if (letter == 'O' || letter == 'E') {
      replies_ += "0\r";  // status, error: nothing to report
    } else if (letter == 'R') {
      enquiry_ = type3_ ? 7 : 0;
      acknowledgement_ = "\r";
    }
  }

  PlotterSheet& sheet_;
  std::string& replies_;
  Digitizer& digitizer_;
  bool type3_;
  State state_ = State::idle;
  std::string mnemonic_, number_, escape_text_;
  char escape_letter_ = 0;
  std::vector<double> parameters_;
  int enquiry_ = 0;
  std::string acknowledgement_ = "\r";
  double p1x_, p1y_, p2x_, p2y_;
  bool scaled_ = false;
  double xmin_ = 0, xmax_ = 1, ymin_ = 0, ymax_ = 1;
  bool relative_ = false, pen_down_ = false, point_ready_ = false;
  int pen_ = 0;
  double x_ = 0, y_ = 0;
};

// The step language: numbers come before the letter that uses them.
class StepReader final : public PlotterReader {
 public:
  StepReader(PlotterSheet& sheet, std::string& replies, Digitizer& digitizer)
      : sheet_(sheet), replies_(replies), digitizer_(digitizer) {}

  void feed(std::string_view bytes) override {
    for (unsigned char c : bytes) take(c);
  }

 private:
  void take(unsigned char c) {
    if (c == '\r' || c == '\n') {
      end_of_line();
      return;
    }
    line_ += char(c);
    // Cutting leaves 2049 characters, so the length cannot fall back to 1 and a later character 1
    // is not taken for the start of a set-up line.
    if (line_.size() > 4096) line_.erase(0, 2048);  // nothing this long is an instruction
    if (setting_up_) return;
    if (line_.size() == 1 && c == 1) {
      setting_up_ = true;
      return;
    }
    // The character after 17 is used up whatever it is; only "0" is answered, and only after a
    // set-up line has ended.
    if (request_) {
      request_ = false;
      if (c == '0' && set_up_) replies_ += "\x01\r";
      return;
    }
    if (c == 17) {
      request_ = true;
      return;
    }
    if (c == '?') {
      digitizer_.require();
      digitizing_ = true;
      return;
    }
    if (std::isdigit(c)) {
      if (!has_digits_) value_ = 0;
      has_digits_ = true;
      value_ = std::min(value_ * 10 + (c - '0'), long(largest_number));
    } else if (c == '-') {
      negative_ = !negative_;
    } else if (c == '/') {
      end_number();
      // Remembers that the second number is still to come, so an H in between does not discard the
      // first: "100/H200K" lifts the pen and moves to (100, 200).
      if (count_ == 1) second_pending_ = true;
    } else if (std::isalpha(c)) {
      end_number();
      letter(char(std::toupper(c)));
    }
  }

  void end_of_line() {
    if (setting_up_) set_up_ = true;
    // A line of the single character 48 after "?" asks for the point.
    if (digitizing_ && line_ == "0") {
      digitizing_ = false;
      digitizer_.take_point();
      char reply[32];
      // The clamps keep each number within its width, so the reply is 11 characters and a carriage
      // return: 1200 and 850 give "  1200  850".
      std::snprintf(reply, sizeof reply, "%6d%5d\r", std::clamp(digitizer_.x(), -99999, 999999),
                    std::clamp(digitizer_.y(), -9999, 99999));
      replies_ += reply;
      // The "0" also went through take as a digit; dropping it keeps it out of the next move's
      // coordinates.
      clear_numbers();
    } else {
      // A line end closes a number but keeps it, so "100/" and "200K" on two lines still make one
      // move.
      end_number();
    }
    setting_up_ = false;
    request_ = false;
    line_.clear();
  }

  void end_number() {
    if (!has_digits_) return;
    // A third number is dropped: "1/2/3K" moves to (1, 2).
    if (count_ < 2) numbers_[count_++] = negative_ ? -value_ : value_;
    has_digits_ = false;
    negative_ = false;
  }

  void clear_numbers() {
    count_ = 0;
    has_digits_ = false;
    negative_ = false;
    second_pending_ = false;
  }

  void letter(char l) {
    switch (l) {
      case 'F':
        choosing_pen_ = true;
        clear_numbers();
        return;
      case 'H':
      case 'I':
        if (choosing_pen_ && count_ > 0) pen_ = int(std::clamp(numbers_[0], 0L, 8L));
        choosing_pen_ = false;
        pen_down_ = l == 'I';
        if (l == 'H' && count_ > 0 && !second_pending_) clear_numbers();
        return;
      case 'K':
      case 'J': {
        // With fewer than two numbers there is no move, and what was gathered is cleared.
        if (count_ < 2) break;
        // K takes the numbers as a position and J as a distance: from (100, 50), "10/-5J" goes to
        // (110, 45).
        const double tx = l == 'K' ? double(numbers_[0]) : x_ + double(numbers_[0]);
        const double ty = l == 'K' ? double(numbers_[1]) : y_ + double(numbers_[1]);
        if (pen_down_ && pen_ > 0) sheet_.draw(pen_, x_, y_, tx, ty);
        x_ = std::clamp(tx, -largest_number, largest_number);
        y_ = std::clamp(ty, -largest_number, largest_number);
        break;
      }
      default: break;
    }
    clear_numbers();
  }

  PlotterSheet& sheet_;
  std::string& replies_;
  Digitizer& digitizer_;
  std::string line_;
  bool setting_up_ = false, set_up_ = false, request_ = false, digitizing_ = false;
  bool has_digits_ = false, negative_ = false, second_pending_ = false, choosing_pen_ = false, pen_down_ = false;
  long value_ = 0;
  long numbers_[2] = {0, 0};
  int count_ = 0;
  int pen_ = 0;
  double x_ = 0, y_ = 0;
};

}  // namespace

void Digitizer::require() const {
  if (file_.empty())
    digitizer_failure("the emulated plotter has no digitized points: start torv with --digitizer FILE");
}

void Digitizer::load() {
  loaded_ = true;
  std::ifstream in(file_);
  if (!in) digitizer_failure(file_.string() + ": the digitizer file cannot be read");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Blank lines are skipped but still counted, so the line number in an error matches the file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::array<int, 3> point{0, 0, 1};
    long x = 0, y = 0, pen = 1;
    char rest[2];
    // The last field catches text after the third number: "10,20,1 x" gives 4 and is refused.
    // "10,20" gives 2 and keeps pen 1.
    const int n = std::sscanf(line.c_str(), " %ld , %ld , %ld %1s", &x, &y, &pen, rest);
    if (n < 2 || n > 3)
      digitizer_failure(file_.string() + " line " + std::to_string(number) + ": not a point (x, y, pen)");
    point = {int(std::clamp(x, -999999L, 999999L)), int(std::clamp(y, -999999L, 999999L)), pen == 0 ? 0 : 1};
    points_.push_back(point);
  }
}

void Digitizer::take_point() {
  require();
  if (!loaded_) load();
  // With an empty file the report is 0, 0 and pen 0.
  if (next_ < points_.size()) {
    x_ = points_[next_][0], y_ = points_[next_][1], pen_ = points_[next_][2];
    ++next_;
  }
}

std::unique_ptr<PlotterReader> make_hpgl_reader(int plotter_type, PlotterSheet& sheet, std::string& replies,
                                                Digitizer& digitizer) {
  return std::make_unique<HpglReader>(plotter_type, sheet, replies, digitizer);
}

std::unique_ptr<PlotterReader> make_step_reader(PlotterSheet& sheet, std::string& replies, Digitizer& digitizer) {
  return std::make_unique<StepReader>(sheet, replies, digitizer);
}

PlotterSheet sheet_of(int plotter_type) {
  // The size is in the plotter's own units, and write_sheet picks the unit by the same type test,
  // so the two must agree: 4200 steps of 0.1 mm are 420 mm.
  if (plotter_type == 2) return PlotterSheet(step_sheet_width, step_sheet_height);
  return PlotterSheet(hpgl_sheet_width, hpgl_sheet_height);
}

// The reader is given references to the sheet, replies and digitizer, so reader_ must stay
// declared after them in the class: it is then built last and destroyed first.
EmulatedPlotter::EmulatedPlotter(int plotter_type, std::filesystem::path folder, std::filesystem::path digitizer_file)
    : type_(plotter_type), folder_(std::move(folder)), sheet_(sheet_of(plotter_type)),
      digitizer_(std::move(digitizer_file)),
      reader_(plotter_type == 2 ? make_step_reader(sheet_, replies_, digitizer_)
                                : make_hpgl_reader(plotter_type, sheet_, replies_, digitizer_)) {}

EmulatedPlotter::~EmulatedPlotter() {
  if (stream_) std::fclose(stream_);
}

void EmulatedPlotter::open() {
  if (stream_) return;
  const auto path = folder_ / "COM1.PLT";
  // The first opening empties the file and later ones append, so one run of the program makes one
  // stream.
  stream_ = std::fopen(path.c_str(), stream_begun_ ? "ab" : "wb");
  if (!stream_) throw ServiceError(ErrorKind::device_io_error, path.string() + ": the plotter's stream cannot be kept");
  stream_begun_ = true;
}

void EmulatedPlotter::send(std::string_view bytes, const SerialClock&) {
  // Written and flushed before the reader sees the bytes, so an instruction that the reader
  // refuses with an error is still on file.
  if (stream_ && (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size() || std::fflush(stream_) != 0))
    throw ServiceError(ErrorKind::device_io_error, (folder_ / "COM1.PLT").string() + ": cannot be written");
  reader_->feed(bytes);
}

// The wait is not needed: send has already queued any reply by the time it returns.
std::string EmulatedPlotter::receive(std::chrono::milliseconds) { return std::exchange(replies_, {}); }

void EmulatedPlotter::close() {
  if (stream_) std::fclose(stream_);
  // Lets open begin again and keeps the destructor from closing the file twice.
  stream_ = nullptr;
  write_sheet(folder_ / "COM1.PNG");
  write_sheet(folder_ / "COM1.SVG");
}

bool EmulatedPlotter::write_sheet(const std::filesystem::path& file) const {
  const double unit_mm = type_ == 2 ? step_unit_mm : hpgl_unit_mm;
  std::string ending = file.extension().string();
  for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
  // A pixel for every quarter millimetre.
  if (ending == ".png") return sheet_.write_png(file, 0.25 / unit_mm);
  return ending == ".svg" && sheet_.write_svg(file, unit_mm);
}

}  // namespace torv
