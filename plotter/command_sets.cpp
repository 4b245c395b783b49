// HP-GL (plotter types 1 and 3) and the step language (type 2).
#include <string>

#include "lang/numbers.h"
#include "plotter/command_set.h"
#include "plotter/plot_numbers.h"

namespace torv {

namespace {

// A number text without the blank that stands for a plus sign.
std::string bare(int v) {
  std::string s = num_text(v);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

// Any other layout is upright: X and Y change places, and the layout's number shifts the picture
// along the sheet.
bool horizontal(const PlotterState& p) { return p.output_layout == 0; }

// HP-GL in user units equal to screen units: SC maps the sheet's extent onto
// the plotter's drawing area, PA places the object's corner and the moves
// of its strings are relative (PR).
class HpglCommands final : public CommandSet {
 public:
  explicit HpglCommands(PlotterLink& link) : link_(link) {}

  // Starts the object's line. Its corner is placed in the sheet's own scale, so a scale left by
  // the object before is first put back; then the object's scale is set for its relative moves.
  // current_extent_x holds what the plotter was last told, and SC is sent only when that has to
  // change.
  void object_prefix(Torv& t) override {
    PlotterState& p = t.plotter;
    const GraphObject& o = t.object;
    p.command_line.clear();
    if (p.current_extent_x != p.sheet_extent_x)
      p.command_line = "SC0" + num_text(p.sheet_extent_x) + " 0" + num_text(p.sheet_extent_y);
    p.command_line += "PA";
    // Screen rows count downwards, hence 199 - y. Upright, a y of 10 lands at 10 in layout 1 and
    // at 109.5 in layout 2, which takes a real number. No comma is needed: the blank or minus sign
    // that starts each number parts it from the one before.
    p.command_line += horizontal(t.plotter) ? num_text(o.x) + num_text(199 - o.y)
                                    : real_text(o.y + (p.output_layout - 1) * 99.5) + num_text(o.x);
    // This may send lines of its own while the line begun here waits in command_line, so those
    // lines reach the plotter first.
    select_pen(t);
    const float scale = static_cast<float>(o.scale);
    // Scale 4 leaves the sheet's extent as it is. With an extent of 320, scale 2 gives 640 units
    // over the same width, so each unit is drawn half as long.
    p.current_extent_x = round_int16(4.0f * static_cast<float>(p.sheet_extent_x) / scale);
    p.current_extent_y = round_int16(4.0f * static_cast<float>(p.sheet_extent_y) / scale);
    if (p.current_extent_x != p.sheet_extent_x)
      p.command_line += "SC0" + num_text(p.current_extent_x) + " 0" + num_text(p.current_extent_y);
    p.command_line += "PR";
  }

  // A drop of 3 gives "0-3;" on a horizontal sheet and " 3 0;" on an upright one.
  void baseline_move(Torv& t) override {
    const int drop = t.font.baseline_drop;
    t.plotter.command_line += horizontal(t.plotter) ? "0" + num_text(-drop) + ";" : num_text(drop) + " 0;";
  }

  void string_start(Torv& t) override { t.plotter.pen_prefix = "PD"; }

  // Consecutive drawn moves share one PD, joined by commas; a pen-up move gets its own PU and
  // lowers the pen again after it. R5, U3, BR2, D4 become "PD5,0,0,3PU2,0PD0,-4".
  void emit(Torv& t, const PlotCommand& c) override {
    PlotterState& p = t.plotter;
    if (c.pen_up) {
      p.pen_prefix = "PU";
      p.pen_suffix = "PD";
    } else {
      p.pen_suffix.clear();
    }
    // After the last command the pen is not lowered again, since string_end lifts it anyway.
    if (c.last) p.pen_suffix.clear();
    p.command_line += p.pen_prefix + move_text(t, c) + p.pen_suffix;
    p.pen_prefix = p.pen_suffix.empty() ? "," : "";
  }

  // The line is emptied, so a further string of the same object starts without a prefix and relies
  // on the scale and the relative mode the plotter has kept.
  void string_end(Torv& t) override {
    link_.wait_ready(t);
    link_.send_line(t, t.plotter.command_line + "PU");
    t.plotter.command_line.clear();
  }

  // SP without a number puts the pen away. The pen and extents noted in PlotterState stay as they
  // are, so reset_plotter_state must run before the next run.
  void end_of_run(Torv& t) override {
    link_.wait_ready(t);
    link_.send_line(t, "SPPA0,0");
    link_.send_line(t, "SP");
  }

 private:
  // Holder 1 keeps the pen of colour 1; holder 2 takes any other colour's
  // pen, which a person puts in when the colour changes.
  void select_pen(Torv& t) {
    PlotterState& p = t.plotter;
    const int colour = t.screen.drawing_colour;
    if (colour == p.current_pen_colour) return;
    int pen = colour;
    if (link_.pen_holder_prompts()) {
      if (colour > 2) pen = 2;
      // Colours 1, 3, 1, 3 ask for a pen once: holder2_colour still says 3 when colour 3 returns.
      if (colour != 1 && colour != p.holder2_colour) {
        p.holder2_colour = colour;
        link_.wait_ready(t);
        link_.send_line(t, "SP;");
        link_.ask_for_pen(t, colour);
        t.pc.serial.put_pen_in_holder(2, colour);
      }
    }
    p.command_line += "SP" + num_text(pen);
    p.current_pen_colour = colour;
  }

  static std::string move_text(const Torv& t, const PlotCommand& c) {
    const std::string& a = c.arg_text;
    switch (c.letter) {
      case 'R': return a + ",0";
      case 'L': return "-" + a + ",0";
      case 'U': return "0," + a;
      case 'D': return "0,-" + a;
      case 'E': return a + "," + a;
      case 'F': return a + ",-" + a;
      case 'G': return "-" + a + ",-" + a;
      case 'H': return "-" + a + "," + a;
      case 'M':
        // The letters arrive already turned to the sheet, but M's pair does not, so it is swapped
        // here.
        return horizontal(t.plotter) ? bare(c.first_number) + "," + bare(c.second_number)
                             : bare(c.second_number) + "," + bare(c.first_number);
      default: return a;
    }
  }

  PlotterLink& link_;
};

// The step language: numbers before the letter that uses them. "a/bK"
// moves to an absolute step position, "a/bJ" by a pair of steps; H lifts
// the pen and I lowers it; "F n H" takes pen n.
class StepCommands final : public CommandSet {
 public:
  explicit StepCommands(PlotterLink& link) : link_(link) {}

  void object_prefix(Torv& t) override {
    PlotterState& p = t.plotter;
    const GraphObject& o = t.object;
    // Horizontally a unit is 8 steps with a margin of 200: x 10, y 99 gives 280/1000. Upright it
    // is 6 steps, and the second layout lies 597 steps further on, 99.5 units as in HP-GL.
    p.command_line = horizontal(t.plotter)
                         ? num_text(8 * o.x + 200) + "/" + num_text(8 * (199 - o.y) + 200) + "K"
                         : num_text(6 * o.y + 597 * p.output_layout - 297) + "/" + num_text(6 * o.x + 50) + "K";
    const int colour = t.screen.drawing_colour;
    if (colour != p.current_pen_colour) {
      p.current_pen_colour = colour;
      p.command_line += "F" + num_text(colour) + "H";
    }
    // Scale 4 gives 8 or 6 steps a unit, scale 2 half of that. baseline_move and emit multiply by
    // this, so the prefix must come first.
    p.steps_per_unit = round_int16((horizontal(t.plotter) ? 8.0f : 6.0f) * static_cast<float>(o.scale) * 0.25f);
  }

  void baseline_move(Torv& t) override {
    const int drop = t.font.baseline_drop, steps = t.plotter.steps_per_unit;
    t.plotter.command_line +=
        horizontal(t.plotter) ? "0/" + num_text(product(-drop, steps)) + "J" : num_text(product(steps, drop)) + "/0J";
  }

  void string_start(Torv& t) override { t.plotter.pen_state = "IJ"; }

  // The pen letter goes between the numbers and J, and only where the pen changes. At 8 steps a
  // unit, R5, U3, BR2, D4 become "40/0IJ0/24J16/0HJ0/-32IJ".
  void emit(Torv& t, const PlotCommand& c) override {
    PlotterState& p = t.plotter;
    std::string pen;
    if (c.pen_up) {
      pen = "HJ";
      p.pen_state = "IJ";
    } else {
      pen = p.pen_state;
      p.pen_state = "J";
    }
    // The leading blank has to go, or a minus sign put in front would stand apart from its digits.
    const std::string n = bare(product(c.first_number, p.steps_per_unit));
    std::string move;
    switch (c.letter) {
      case 'R': move = n + "/0"; break;
      case 'L': move = "-" + n + "/0"; break;
      case 'U': move = "0/" + n; break;
      case 'D': move = "0/-" + n; break;
      case 'E': move = n + "/" + n; break;
      case 'F': move = n + "/-" + n; break;
      case 'G': move = "-" + n + "/-" + n; break;
      case 'H': move = "-" + n + "/" + n; break;
      case 'M': {
        const std::string y = bare(product(c.second_number, p.steps_per_unit));
        move = horizontal(t.plotter) ? n + "/" + y : y + "/" + n;
        break;
      }
      default: move = c.arg_text; break;
    }
    p.command_line += move + pen;
  }

  void string_end(Torv& t) override {
    link_.wait_ready(t);
    link_.send_line(t, t.plotter.command_line + "H");
    t.plotter.command_line.clear();
  }

  void end_of_run(Torv& t) override {
    link_.wait_ready(t);
    link_.send_line(t, step_park);
  }

 private:
  // Steps are 16-bit numbers on the plotter.
  static int product(int a, int b) { return round_int16(double(a) * b); }

  PlotterLink& link_;
};

}  // namespace

// Colour 0 and extent 0 differ from what an object normally asks for, so the first one selects its
// pen and sets the scale. holder2_colour is left alone: the pen in that holder is not asked for
// again.
void reset_plotter_state(PlotterState& p) {
  p.current_pen_colour = 0;
  p.current_extent_x = p.current_extent_y = 0;
  p.steps_per_unit = 0;
}

// Any type but 2 gets HP-GL. The link is kept by reference and must outlive the command set.
std::unique_ptr<CommandSet> make_command_set(int plotter_type, PlotterLink& link) {
  if (plotter_type == 2) return std::make_unique<StepCommands>(link);
  return std::make_unique<HpglCommands>(link);
}

}  // namespace torv
