#include "machine/plotter/hpgl_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace torv {

namespace {

// The scaling points P1 and P2 after IN, in plotter units.
constexpr double hpgl_p1_x = 430, hpgl_p1_y = 200, hpgl_p2_x = 10430, hpgl_p2_y = 7400;

std::string number_reply(long v) { return std::to_string(v); }

// HP-GL: two-letter instructions with numbers separated by commas or
// blanks, ended by ";" or the next instruction; the escape sequences of
// the handshake beside them.
class HpglReader final : public PlotterReader {
 public:
  HpglReader(int type, PlotterSheet& sheet, std::string& replies, Digitizer& digitizer)
      : sheet_(sheet), replies_(replies), digitizer_(digitizer), type3_(type == 3) {
    if (type3_) enquiry_ = 7;
    initialise();
  }

  void feed(std::string_view bytes) override {
    for (unsigned char c : bytes) take(c);
  }

 private:
  enum class State { idle, mnemonic, parameters, label, escape, escape_letter, escape_parameters };

  void initialise() {
    p1x_ = hpgl_p1_x, p1y_ = hpgl_p1_y, p2x_ = hpgl_p2_x, p2y_ = hpgl_p2_y;
    scaled_ = false;
    relative_ = false;
    pen_down_ = false;
  }

  void take(unsigned char c) {
    if (c == 27) {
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
          escape_text_ += char(c);
        }
        return;
      case State::label:
        if (c == 3) state_ = State::idle;
        return;
      default: break;
    }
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
      end_number();
      number_ = std::string(1, char(c));
    } else if (std::isdigit(c) || c == '.') {
      if (number_.size() < 32) number_ += char(c);
    } else if (c == ',' || c == ' ') {
      end_number();
    }
  }

  void end_number() {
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
      pen_down_ = m == "PD";
      moves(a);
    } else if (m == "SP") {
      pen_ = a.empty() ? 0 : int(std::clamp(a[0], 0.0, 8.0));
    } else if (m == "DP") {
      digitizer_.require();
      point_ready_ = true;
    } else if (m == "DC") {
      point_ready_ = false;
    } else if (m == "OD") {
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
    const double fx = scaled_ ? (p2x_ - p1x_) / (xmax_ - xmin_) : 1;
    const double fy = scaled_ ? (p2y_ - p1y_) / (ymax_ - ymin_) : 1;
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
      for (char c : escape_text_ + ";") {
        if (c == ';') {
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

}  // namespace

std::unique_ptr<PlotterReader> make_hpgl_reader(int plotter_type, PlotterSheet& sheet, std::string& replies,
                                                Digitizer& digitizer) {
  return std::make_unique<HpglReader>(plotter_type, sheet, replies, digitizer);
}

}  // namespace torv
