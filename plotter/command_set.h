#pragma once
// The two plotter command sets behind one interface. The plotter front end
// (translate.h) walks a graph file's objects and calls, per object: the
// object prefix (position, pen, scale), for a text line the baseline move,
// then for every command string the string start, one emission per drawing
// command and the string end; after the last object the end of the run.
// HP-GL serves plotter types 1 and 3, the step language type 2.
//
// A command set builds each line in PlotterState::command_line and hands it
// to a PlotterLink: the serial line with its ready exchange before every
// line, or a plain stream.

#include <memory>
#include <string>
#include <string_view>

#include "core/torv.h"

namespace torv {

// The step language's end of a run: pen put away, pen up, parked.
inline constexpr std::string_view step_park = "F0H3380/2800K";

// Where the lines of a command set go.
class PlotterLink {
 public:
  virtual ~PlotterLink() = default;
  // The run begins: the line is opened and the plotter set up; the pen and
  // the extents are those of a fresh line (reset_plotter_state).
  virtual void open(Torv& t) = 0;
  // The flow-control exchange before a line; a plain stream has none.
  virtual void wait_ready(Torv& t) = 0;
  virtual void send_line(Torv& t, std::string_view line) = 0;
  // HP-GL: whether a person stands by to change the pen in holder 2.
  virtual bool pen_holder_prompts() const = 0;
  // Asks for the pen of colour in holder 2 and waits until it is there;
  // the plotter has put its pen away just before.
  virtual void ask_for_pen(Torv& t, int colour) = 0;
};

// One drawing command as the front end delivers it, already turned to the
// sheet's directions: R and L along the sheet's X axis, U and D along its Y
// axis (up and down), E F G H the diagonals, M a pair of numbers.
struct PlotCommand {
  char letter = 'R';
  std::string arg_text;  // the argument as it stood in the string
  int first_number = 1;
  int second_number = 0;
  bool pen_up = false;   // a move without drawing (B before it)
  bool last = false;     // no further command follows in the string
};

class CommandSet {
 public:
  virtual ~CommandSet() = default;
  virtual void object_prefix(Torv& t) = 0;
  virtual void baseline_move(Torv& t) = 0;
  virtual void string_start(Torv& t) = 0;
  virtual void emit(Torv& t, const PlotCommand& c) = 0;
  virtual void string_end(Torv& t) = 0;
  virtual void end_of_run(Torv& t) = 0;
};

// No pen selected and no extents set, as after the line is opened.
void reset_plotter_state(PlotterState& p);

// The command set of plotter_type (1 or 3: HP-GL, 2: step language).
std::unique_ptr<CommandSet> make_command_set(int plotter_type, PlotterLink& link);

}  // namespace torv
