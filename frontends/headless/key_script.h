#pragma once
// Key scripts: the headless front end's input. Every character is typed as
// that key, except line ends (ignored) and "{", which starts a token:
// {ENTER} {ESC} {BS} {TAB} {F1}..{F10} {UP} {DOWN} {LEFT} {RIGHT} {HOME}
// {END} {PGUP} {PGDN} {ALT0}..{ALT3} {KEY n} {CHR n} {LBRACE} {JOY x y}
// {PEN x y} {IDLE n} {DUMP name} {HOOK name}. UTF-8 characters are typed as
// their code page 437 codes.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace torv {

struct ScriptStep {
  enum class Type { key, joystick, pen, idle, dump, hook };
  Type type = Type::key;
  std::string key;   // as read_key delivers it
  int x = 0, y = 0;  // joystick axes, or the pen's pixel
  int count = 0;     // idle polls
  std::string name;  // dump file name without extension, or the hook's name
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, int column, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                           ": " + what) {}
};

std::vector<ScriptStep> parse_key_script(std::string_view text);

}  // namespace torv
