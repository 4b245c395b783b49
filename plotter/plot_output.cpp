#include "plotter/plot_output.h"

#include <cmath>
#include <string>

#include "core/constants.h"
#include "core/error_handler.h"
#include "core/line_entry.h"
#include "core/title.h"
#include "lang/numbers.h"
#include "plotter/plot_numbers.h"
#include "plotter/plotter_port.h"
#include "plotter/translate.h"
#include "tools/load.h"

namespace torv {

namespace {

bool choose_layout(Torv& t) {
  for (;;) {
    show_title(t);
    t.pc.print_text("Horizontal or Vertical output (H or V): ", false);
    line_entry(t, 1);
    if (t.entry.abort_flag) return false;
    if (t.entry.entry_text == "H" || t.entry.entry_text == "V") {
      t.plotter.output_layout = t.entry.entry_text == "H" ? 0 : 2;
      return true;
    }
    t.pc.beep();
  }
}

bool ask_second_file(Torv& t) {
  t.pc.locate(6, 1);
  t.pc.print_text("Enter second input graph file name (optional): ", false);
  line_entry(t, 8);
  if (t.entry.abort_flag) return false;
  if (!t.entry.entry_text.empty()) {
    t.plotter.second_file_name = t.entry.entry_text;
    t.plotter.output_layout = 1;
  }
  return true;
}

// The answer goes to the plotter as typed, so 10.5 and an empty answer
// (the plotter's default) reach it unchanged.
bool ask_velocity(Torv& t) {
  PlotterState& p = t.plotter;
  p.max_velocity = t.config.plotter_type == 1 ? 38 : 60;
  if (t.config.plotter_type == 1) p.holder2_colour = 2;
  for (;;) {
    t.pc.locate(8, 1);
    t.pc.print_text("Enter pen velocity (max" + num_text(p.max_velocity) + " ) or press the Enter key for default: ",
                    false);
    line_entry(t, 8);
    if (t.entry.abort_flag) return false;
    const std::string& answer = t.entry.entry_text;
    const double v = answer.empty() ? 0 : std::round(leading_value(answer));
    if (v >= 0 && v <= p.max_velocity) break;
    t.pc.beep();
  }
  send_plotter_line(t, "VS" + t.entry.entry_text);
  return true;
}

void set_sheet_extents(PlotterState& p) {
  const bool horizontal = p.output_layout == 0;
  p.sheet_extent_x = horizontal ? 319 : 399;
  p.sheet_extent_y = horizontal ? 199 : 319;
}

bool open_second_graph(Torv& t) {
  t.plotter.output_layout = 3;
  t.pc.close_file(files::input);
  const std::string name = t.config.data_drive + t.plotter.second_file_name + ".GRF";
  return !attempt(t, Place::opening_second_graph, [&] { t.pc.open_text(files::input, name, FileMode::input); });
}

void report_incorrect_record(Torv& t) {
  t.pc.print_text("Your input graph file has incorrect record", true);
  t.pc.beep();
  line_entry(t, 0);
}

}  // namespace

void plot_graph_files(Torv& t) {
  if (t.config.plotter_type == 0) return;
  if (!choose_layout(t)) return;
  if (!ask_input_graph_file(t, InputPrompt::plotter)) {
    close_plotter_port(t);
    return;
  }
  open_plotter_port(t);
  const bool vertical = t.plotter.output_layout != 0;
  if ((vertical && !ask_second_file(t)) || (t.config.plotter_type != 2 && !ask_velocity(t))) {
    close_plotter_port(t);
    return;
  }
  set_sheet_extents(t.plotter);
  SerialPlotterLink link;
  const auto commands = make_command_set(t.config.plotter_type, link);
  for (;;) {
    if (!plot_objects(t, *commands)) {
      report_incorrect_record(t);
      close_plotter_port(t);
      return;
    }
    if (t.plotter.output_layout != 1) break;
    if (!open_second_graph(t)) {
      close_plotter_port(t);
      return;
    }
  }
  commands->end_of_run(t);
  close_plotter_port(t);
}

}  // namespace torv
