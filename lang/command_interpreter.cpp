// The drawing command interpreter: reads a command string one command at a
// time and hands every pen move to a MoveSink, keeping the pen, colour,
// scale and angle in the caller's DrawState from one string to the next.
//
// Blanks and ';' are skipped everywhere, inside numbers too ("R1 2" is
// R12). A number is any run of '+' and '-' (each '-' negates) and then one
// to five digits. Direction commands and relative M are scaled by S / 4
// and turned by A; absolute M is neither. Quarter turns correct for the
// screen's pixels, which on a 4:3 display are 5/6 as wide as they are high:
// a horizontal distance turned upright is multiplied by 5/6, a vertical one
// laid flat by 6/5, both rounded to the nearest pixel.
//
// Anything malformed ends the string with a DrawError; the moves made
// before it stand. X calls are bounded in depth and in number, and the
// commands a string carries out in all, so strings that call themselves, or
// call long strings many times, end with an error too.

#include "lang/command_interpreter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace torv {
namespace {

constexpr int max_digits = 5;
constexpr int max_nesting = 8;   // X calls inside X calls
constexpr int max_calls = 4096;  // X calls made for one top-level string
// Commands carried out for one top-level string, the called strings'
// included: many times what any font or symbol needs, and it keeps a
// tampered file from making one object draw for minutes.
constexpr int max_commands = 100000;
constexpr uint8_t reference_type = 3;
constexpr int end_of_string = -1;

struct Direction {
  int dx, dy;
};
// The direction of a command letter, or nothing.
const Direction* direction_of(int command) {
  static constexpr Direction up{0, -1}, down{0, 1}, left{-1, 0}, right{1, 0}, up_right{1, -1},
      down_right{1, 1}, down_left{-1, 1}, up_left{-1, -1};
  switch (command) {
    case 'U': return &up;
    case 'D': return &down;
    case 'L': return &left;
    case 'R': return &right;
    case 'E': return &up_right;
    case 'F': return &down_right;
    case 'G': return &down_left;
    case 'H': return &up_left;
    default: return nullptr;
  }
}

// Blanks, tabs and ';', as one test.
constexpr uint64_t passed_over_bits = uint64_t{1} << ' ' | uint64_t{1} << '\t' | uint64_t{1} << ';';
bool passed_over(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c < 64 && (passed_over_bits >> c & 1) != 0;
}

class Cursor {
 public:
  // What the string ends with that is passed over (the blank padding of a
  // symbol's records) is passed over at once.
  explicit Cursor(std::string_view s) : s_(s), end_(s.size()) {
    while (end_ > 0 && passed_over(s_[end_ - 1])) --end_;
  }

  // The next character that is not a blank or ';', or end_of_string.
  int peek() {
    while (pos_ < end_ && passed_over(s_[pos_])) ++pos_;
    if (pos_ < end_) return static_cast<unsigned char>(s_[pos_]);
    pos_ = s_.size();
    return end_of_string;
  }
  // Takes the character at the position itself, blanks included.
  int take_raw() {
    return pos_ < s_.size() ? static_cast<unsigned char>(s_[pos_++]) : end_of_string;
  }
  void advance() { ++pos_; }
  size_t pos() const { return pos_; }
  // The position of the next character that is not a blank or ';'.
  size_t next_pos() {
    peek();
    return pos_;
  }

 private:
  std::string_view s_;
  size_t end_;  // the passed-over characters at the end start here
  size_t pos_ = 0;
};

// The error that stopped the string is kept here: the readers and moves
// below return false once it is set, so the common path carries no error.
struct Run {
  Run(DrawState& s, MoveSink& m, const StringTable* t) : state(s), sink(m), table(t) {}
  DrawState& state;
  MoveSink& sink;
  const StringTable* table;
  int calls = 0;
  int commands = 0;
  bool error_located = false;  // the error names the called string it arose in
  std::optional<DrawError> error;

  bool stop(size_t at, std::string what) {
    error = DrawError{at, std::move(what)};
    return false;
  }
};

struct Number {
  bool present = false;
  int64_t value = 0;
};

int upper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

std::string describe(int ch) {
  if (ch == end_of_string) return "the end of the string";
  if (ch > ' ' && ch < 0x7F) return std::string{'\'', static_cast<char>(ch), '\''};
  char text[16];
  std::snprintf(text, sizeof text, "byte 0x%02X", ch);
  return text;
}

// The failures, out of the way of the moves: each builds its message only
// when a string is malformed.
[[gnu::cold, gnu::noinline]] bool fail(Run& run, size_t at, const char* what) { return run.stop(at, what); }
[[gnu::cold, gnu::noinline]] bool fail_found(Run& run, size_t at, const char* what, int ch) {
  return run.stop(at, what + describe(ch));
}
[[gnu::cold, gnu::noinline]] bool fail_needs_number(Run& run, size_t at, char command, int ch) {
  return run.stop(at, std::string{command} + " needs a number, found " + describe(ch));
}
[[gnu::cold, gnu::noinline]] bool fail_out_of_range(Run& run, size_t at, char command, int64_t value,
                                                    const char* what, int low, int high) {
  return run.stop(at, std::string{command} + std::to_string(value) + ": the " + what + " must be " +
                          std::to_string(low) + "-" + std::to_string(high));
}

// Reads signs and digits; no sign and no digit is an omitted number.
bool read_number(Run& run, Cursor& c, Number& number) {
  bool negative = false;
  bool signed_number = false;
  int ch = c.peek();
  for (; ch == '+' || ch == '-'; ch = c.peek()) {
    negative ^= ch == '-';
    signed_number = true;
    c.advance();
  }
  if (ch == '=') return fail(run, c.pos(), "variable references ('=') are not supported");
  int digits = 0;
  int64_t value = 0;
  for (; ch >= '0' && ch <= '9'; ch = c.peek()) {
    if (digits == max_digits) return fail(run, c.pos(), "a number has more than 5 digits");
    value = 10 * value + (ch - '0');
    ++digits;
    c.advance();
  }
  if (digits == 0 && signed_number) return fail_found(run, c.pos(), "digits expected after the sign, found ", ch);
  number = {digits > 0, negative ? -value : value};
  return true;
}

bool read_required(Run& run, Cursor& c, char command, Number& number) {
  const size_t at = c.next_pos();
  if (!read_number(run, c, number)) return false;
  if (!number.present) return fail_needs_number(run, at, command, c.peek());
  return true;
}

// Reads the number of C, S or A into out when it is in range.
bool read_setting(Run& run, Cursor& c, char command, const char* what, int low, int high, int& out) {
  const size_t at = c.next_pos();
  Number number;
  if (!read_required(run, c, command, number)) return false;
  if (number.value < low || number.value > high) return fail_out_of_range(run, at, command, number.value, what, low, high);
  out = static_cast<int>(number.value);
  return true;
}

int clamp_coordinate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// v * num / den rounded to the nearest integer, halves away from zero.
int64_t ratio(int64_t v, int num, int den) {
  const int64_t twice = 2 * v * num;
  return (twice + (twice < 0 ? -den : den)) / (2 * den);
}

void move_to(Run& run, int64_t x, int64_t y) {
  DrawState& s = run.state;
  const int to_x = clamp_coordinate(x);
  const int to_y = clamp_coordinate(y);
  run.sink.move(s.x, s.y, to_x, to_y, !s.pen_up, s.colour);
  if (!s.return_after) {
    s.x = to_x;
    s.y = to_y;
  }
  s.pen_up = false;
  s.return_after = false;
}

void move_by(Run& run, int64_t dx, int64_t dy) {
  const DrawState& s = run.state;
  if (s.scale != 0) {
    dx = dx * s.scale / 4;
    dy = dy * s.scale / 4;
  }
  switch (s.angle) {
    case 1:
      std::tie(dx, dy) = std::pair{ratio(dy, 6, 5), ratio(-dx, 5, 6)};
      break;
    case 2:
      std::tie(dx, dy) = std::pair{-dx, -dy};
      break;
    case 3:
      std::tie(dx, dy) = std::pair{ratio(-dy, 6, 5), ratio(dx, 5, 6)};
      break;
    default:
      break;
  }
  move_to(run, int64_t{s.x} + dx, int64_t{s.y} + dy);
}

bool direction_move(Run& run, Cursor& c, const Direction& d) {
  Number n;
  if (!read_number(run, c, n)) return false;
  const int64_t count = n.present ? n.value : 1;
  move_by(run, d.dx * count, d.dy * count);
  return true;
}

bool m_move(Run& run, Cursor& c) {
  const int first = c.peek();
  const bool relative = first == '+' || first == '-';
  Number x, y;
  if (!read_required(run, c, 'M', x)) return false;
  if (c.peek() != ',') return fail_found(run, c.pos(), "',' expected after M x, found ", c.peek());
  c.advance();
  if (!read_required(run, c, 'M', y)) return false;
  if (relative) {
    move_by(run, x.value, y.value);
  } else {
    move_to(run, x.value, y.value);
  }
  return true;
}

bool interpret(Run& run, std::string_view s, int depth);

bool call_string(Run& run, Cursor& c, size_t at, int depth) {
  if (c.peek() != reference_type)
    return fail_found(run, c.pos(), "X needs a string reference (type 3), found ", c.peek());
  c.advance();
  const int low = c.take_raw();
  const int high = c.take_raw();
  if (high == end_of_string) return fail(run, c.pos(), "the string reference after X is cut short");
  const size_t index = static_cast<size_t>(low | (high << 8));
  if (run.table == nullptr || index >= run.table->size())
    return run.stop(at, "X refers to string " + std::to_string(index) + ", which does not exist");
  if (depth >= max_nesting) return fail(run, at, "X calls nested more than 8 deep");
  if (++run.calls > max_calls) return fail(run, at, "more than 4096 X calls in one string");
  if (interpret(run, (*run.table)[index], depth + 1)) return true;
  DrawError& error = *run.error;
  if (!run.error_located) {
    error.what = "in string " + std::to_string(index) + " at offset " + std::to_string(error.offset) + ": " + error.what;
    run.error_located = true;
  }
  error.offset = at;
  return false;
}

bool interpret(Run& run, std::string_view s, int depth) {
  Cursor c(s);
  DrawState& state = run.state;
  for (int ch = c.peek(); ch != end_of_string; ch = c.peek()) {
    const size_t at = c.pos();
    const int command = upper(ch);
    c.advance();
    if (++run.commands > max_commands) return fail(run, at, "more than 100000 commands in one string");
    bool going_on = true;
    if (const Direction* d = direction_of(command)) {
      going_on = direction_move(run, c, *d);
    } else if (command == 'M') {
      going_on = m_move(run, c);
    } else if (command == 'B') {
      state.pen_up = true;
    } else if (command == 'N') {
      state.return_after = true;
    } else if (command == 'C') {
      int colour = state.colour;
      going_on = read_setting(run, c, 'C', "colour", 0, 3, colour);
      state.colour = static_cast<uint8_t>(colour);
    } else if (command == 'S') {
      going_on = read_setting(run, c, 'S', "scale", 1, max_draw_scale, state.scale);
    } else if (command == 'A') {
      going_on = read_setting(run, c, 'A', "angle", 0, 3, state.angle);
    } else if (command == 'X') {
      going_on = call_string(run, c, at, depth);
    } else {
      return fail_found(run, at, "unknown command ", ch);
    }
    if (!going_on) return false;
  }
  return true;
}

}  // namespace

std::string string_reference(uint16_t index) {
  return {static_cast<char>(reference_type), static_cast<char>(index & 0xFF),
          static_cast<char>(index >> 8)};
}

std::optional<DrawError> interpret_commands(DrawState& state, std::string_view s, MoveSink& sink,
                                            const StringTable* table) {
  Run run{state, sink, table};
  interpret(run, s, 0);
  return std::move(run.error);
}

}  // namespace torv
