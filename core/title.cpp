#include "core/title.h"

#include <algorithm>
#include <string>

#include "lang/numbers.h"

namespace torv {

namespace {

constexpr const char* credit_line = "   drawing, plotting and digitizing";

}  // namespace

void show_title(Torv& t) {
  t.pc.set_text_color(2, 0);
  t.pc.clear_screen();
  t.pc.locate(1, 28);
  t.pc.set_text_color(0, 7);
  t.pc.print_text("Torvane System", false);
  t.pc.set_text_color(2, 0);
  t.pc.print_text(credit_line, false);
  t.pc.locate(25, 1);
  t.pc.print_text("Press the Esc key to Exit", false);
  if (t.run.menu_option == MenuChoice::editor) {
    // From 1000 objects on the count would run past the last column and
    // scroll the screen: it starts far enough left to end there.
    const std::string count = "Object count =" + num_text(t.run.object_count) + " ";
    t.pc.locate(25, std::min(62, 81 - static_cast<int>(count.size())));
    t.pc.print_text(count, false);
  }
  if (!t.screen.title_message.empty()) {
    t.pc.locate(2, 1);
    t.pc.print_text(t.screen.title_message, false);
    t.screen.title_message.clear();
  }
  t.pc.locate(3, 1);
}

}  // namespace torv
