#include "plotter/hpgl_file.h"

#include "core/constants.h"
#include "plotter/command_set.h"
#include "plotter/translate.h"
#include "readers/kept_files.h"

namespace torv {

namespace {

class StreamLink final : public PlotterLink {
 public:
  explicit StreamLink(const ByteSink& out) : out_(out) {}
  void open(Torv& t) override { reset_plotter_state(t.plotter); }
  void wait_ready(Torv&) override {}
  void send_line(Torv&, std::string_view line) override {
    std::string text(line);
    if (text.empty() || text.back() != ';') text += ';';
    out_(text + "\n");
  }
  bool pen_holder_prompts() const override { return false; }
  void ask_for_pen(Torv&, int) override {}

 private:
  const ByteSink& out_;
};

}  // namespace

bool write_hpgl_file(Torv& t, std::string_view graph_file, const ByteSink& out) {
  t.pc.files.open_text(files::input, graph_file, FileMode::input);
  PlotterState& p = t.plotter;
  p = PlotterState{};
  p.output_layout = 0;
  p.sheet_extent_x = 319;
  p.sheet_extent_y = 199;
  StreamLink link(out);
  const auto commands = make_command_set(1, link);
  out("IN;\n");
  const ProgramFilesPass pass(t.font, t.symbols);
  const bool whole = plot_objects(t, *commands);
  commands->end_of_run(t);
  t.pc.files.close_file(files::input);
  return whole;
}

}  // namespace torv
