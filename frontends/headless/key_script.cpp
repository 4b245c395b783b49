/*
 * Turns key-script text into a list of steps and types nothing itself. parse_key_script walks the
 * text once, handing brace tokens to parse_token and other characters through utf8_char to code
 * page 437. A Cursor follows the walk, so that an error can name the line and column where the
 * refused item starts. The first error throws, so a caller gets the steps of the whole text or
 * none.
 */
#include "frontends/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "machine/errors.h"
#include "machine/hardware.h"
#include "machine/screen/cp437.h"

namespace torv {

namespace {

// A key without a character is two bytes, a zero and then its scan code, so the length must be
// given: the zero would end a C string.
std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Built on the first call and kept for later ones. The names are in capitals because parse_token
// capitalises the word before it looks here.
const std::map<std::string, std::string>& named_keys() {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> k = {
        {"ENTER", "\r"}, {"ESC", "\x1b"}, {"BS", "\b"}, {"TAB", "\t"}, {"LBRACE", "{"},
        {"UP", extended(keys::up)}, {"DOWN", extended(keys::down)}, {"LEFT", extended(keys::left)},
        {"RIGHT", extended(keys::right)}, {"HOME", extended(keys::home)}, {"END", extended(keys::end)},
        {"PGUP", extended(keys::pgup)}, {"PGDN", extended(keys::pgdn)}, {"ALT0", extended(keys::alt0)}};
    // Counts on consecutive scan codes, here and for the function keys: F3 is keys::f1 + 2.
    for (int a = 1; a <= 3; ++a) k["ALT" + std::to_string(a)] = extended(keys::alt1 + a - 1);
    for (int f = 1; f <= 10; ++f) k["F" + std::to_string(f)] = extended(keys::f1 + f - 1);
    return k;
  }();
  return keys;
}

// Decodes one UTF-8 character starting at text[i]; returns its length.
size_t utf8_char(std::string_view text, size_t i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(text[i]);
  // 0x80 to 0xBF only continue a character, so as a first byte they give length 0, as does a
  // character cut off by the end of the text.
  const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  // Drops the length marks of the first byte; each later byte adds six bits. C3 A9 gives 3, then 3
  // * 64 + 0x29 = 0xE9, which is é.
  cp = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3F);
  }
  return len;
}

struct Cursor {
  int line = 1, column = 1;
  void advance(std::string_view s) {
    for (char c : s) {
      if (c == '\n') { ++line; column = 1; } else { ++column; }
    }
  }
};

// A dump's file name: letters, digits, "-", "_" and "." only, and not
// all dots, so that it is a plain name in the dump folder on every system.
bool plain_file_name(const std::string& name) {
  constexpr size_t longest = 64;
  if (name.empty() || name.size() > longest || name.find_first_not_of('.') == std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

// False for a missing number, for text that is no number and for one too large for an int, as well
// as for one outside lo to hi.
bool read_int(std::istringstream& in, int& v, int lo, int hi) {
  return static_cast<bool>(in >> v) && v >= lo && v <= hi;
}

// body is the text between the braces; at is the position of the "{", which errors report.
ScriptStep parse_token(const std::string& body, const Cursor& at) {
  std::istringstream in(body);
  std::string word;
  in >> word;
  // Only the first word is capitalised: {f1} works, while dump and hook names keep their case.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto fail = [&](const std::string& why) -> ScriptError {
    return ScriptError(at.line, at.column, why + " in {" + excerpt(body) + "}");
  };
  ScriptStep step;
  std::string rest;
  if (auto it = named_keys().find(word); it != named_keys().end()) {
    step.key = it->second;
  } else if (word == "KEY" || word == "CHR") {
    int n = 0;
    if (!read_int(in, n, word == "KEY" ? 1 : 0, 255)) throw fail("a code of 0 to 255 is needed");
    // {KEY 59} gives a zero byte and 59; {CHR 65} gives the single character "A".
    step.key = word == "KEY" ? extended(n) : std::string(1, static_cast<char>(n));
  } else if (word == "JOY") {
    step.type = ScriptStep::Type::joystick;
    if (!read_int(in, step.x, 0, 200) || !read_int(in, step.y, 0, 200))
      throw fail("two readings of 0 to 200 are needed");
  } else if (word == "PEN") {
    step.type = ScriptStep::Type::pen;
    if (!read_int(in, step.x, 0, 1000) || !read_int(in, step.y, 0, 1000)) throw fail("two numbers are needed");
  } else if (word == "IDLE") {
    step.type = ScriptStep::Type::idle;
    if (!read_int(in, step.count, 0, 100000)) throw fail("a count of 0 to 100000 is needed");
  } else if (word == "DUMP") {
    step.type = ScriptStep::Type::dump;
    in >> step.name;
    if (!plain_file_name(step.name)) throw fail("a plain file name is needed");
  } else if (word == "HOOK") {
    step.type = ScriptStep::Type::hook;
    if (!(in >> step.name)) throw fail("a name is needed");
  } else {
    throw fail("unknown token");
  }
  // Anything left over is refused, so {UP 3} is an error and not one UP.
  if (in >> rest) throw fail("unexpected \"" + excerpt(rest) + "\"");
  return step;
}

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view text) {
  std::vector<ScriptStep> steps;
  Cursor at;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      at.advance(text.substr(i, 1));
      ++i;
    } else if (c == '{') {
      // The first "}" ends the token, so no argument can contain one.
      const size_t close = text.find('}', i);
      if (close == std::string_view::npos) throw ScriptError(at.line, at.column, "\"{\" without \"}\"");
      steps.push_back(parse_token(std::string(text.substr(i + 1, close - i - 1)), at));
      at.advance(text.substr(i, close + 1 - i));
      i = close + 1;
    } else {
      char32_t cp = 0;
      const size_t len = utf8_char(text, i, cp);
      // Malformed UTF-8 (length 0) ends in the same error as a character the code page lacks.
      const auto code = len ? unicode_to_cp437(cp) : std::nullopt;
      if (!code) throw ScriptError(at.line, at.column, "a character outside code page 437 (use {CHR n})");
      ScriptStep step;
      step.key = std::string(1, static_cast<char>(*code));
      steps.push_back(step);
      // One column for each character, however many bytes it takes; i moves by the bytes.
      at.advance(text.substr(i, 1));
      i += len;
    }
  }
  return steps;
}

}  // namespace torv
