#pragma once
// Key script fragments named after what a person does, so that a test's
// script reads as its steps: open_editor() + choose_tool(EditorTool::box) +
// move_to(first_tip, {40, 30}) + pick() + ... Each returns the keys of one
// step, to be concatenated in order; nothing here remembers where the
// pointer is, so every move names where it starts.

#include <initializer_list>
#include <string>

#include "tests/support/pointer_keys.h"

namespace torv::test {

// The editor's function-key menu, one tool per key F1-F10.
enum class EditorTool { help = 1, print, save_screen, file, lines, text, symbols, box, geom, edit };

// A pixel on the graphics screen.
struct Point {
  int x, y;
};

// Where a tool's first pointer starts the arrow's tip.
inline constexpr Point first_tip{first_tip_x, first_tip_y};

// Any key at the title picture: the main menu follows.
inline std::string past_title() { return "x"; }
// Choice n at the main menu ("Select an option (1 to 6): ").
inline std::string main_menu_choice(int n) { return std::to_string(n) + "{ENTER}"; }
// Past the title picture to choice 1, "Create a graph file".
inline std::string open_editor() { return past_title() + main_menu_choice(1); }
// A line typed at a prompt and ended with Enter.
inline std::string type_answer(const std::string& text) { return text + "{ENTER}"; }
// One answer after another, each ended with Enter.
inline std::string type_answers(std::initializer_list<std::string> texts) {
  std::string keys;
  for (const std::string& text : texts) keys += type_answer(text);
  return keys;
}
// The function key of a tool in the editor's menu.
inline std::string choose_tool(EditorTool tool) { return "{F" + std::to_string(static_cast<int>(tool)) + "}"; }
// The pointer from its tip at `from` to `to`: digits for 10 pixels, cursor keys for 1.
inline std::string move_to(Point from, Point to) { return pointer_keys(from.x, from.y, to.x, to.y); }
// D: the point under the arrow's tip is taken.
inline std::string pick() { return "D"; }
// Enter: the figure of points picked so far is complete.
inline std::string finish_figure() { return "{ENTER}"; }
// W in the placement dialog: the object is written where it stands.
inline std::string place_and_write() { return "W"; }
// In LINES: a line from the arrow's tip to 10 x tens pixels right of it, written.
inline std::string written_line(int tens) {
  return pick() + move_to({0, 0}, {10 * tens, 0}) + pick() + finish_figure() + place_and_write();
}
// In LINES: written_line(tens) for every tens from `from` to `to`.
inline std::string written_lines(int from, int to) {
  std::string keys;
  for (int tens = from; tens <= to; ++tens) keys += written_line(tens);
  return keys;
}
// Esc: out of the current dialog, tool or menu, one level up.
inline std::string go_back() { return "{ESC}"; }
// Esc in the editor's menu, then the name the temporary graph file is renamed to.
inline std::string leave_and_keep(const std::string& name) { return go_back() + type_answer(name); }
// Esc in the editor's menu, then Enter: the temporary graph file is erased.
inline std::string leave_and_erase() { return go_back() + type_answer(""); }
// The text and graphics screens written as name.txt and name.png.
inline std::string dump(const std::string& name) { return "{DUMP " + name + "}"; }
// The point where the test's hook `name` acts between two steps.
inline std::string hook(const std::string& name) { return "{HOOK " + name + "}"; }

}  // namespace torv::test
