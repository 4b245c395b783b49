#include "shell/export_command.h"

#include <iostream>

#include "core/error_handler.h"
#include "shell/start_up.h"

namespace torv {

namespace {

struct KeyWanted {};

// Answers the title picture's wait for a key; any other wait for a key
// means the program cannot start. Time passes only by the program's own
// pauses, so no drawing is ever cut short to look for an Esc.
class ExportHost final : public Host {
 public:
  void poll(EmulatedPc& pc) override {
    if (title_passed_) throw KeyWanted{};
    pc.push_key(" ");
    title_passed_ = true;
  }
  std::chrono::milliseconds now() override { return now_; }
  void sleep(EmulatedPc&, std::chrono::milliseconds duration) override { now_ += duration; }

 private:
  bool title_passed_ = false;
  std::chrono::milliseconds now_{0};
};

}  // namespace

int run_export(MachineSetup setup, const ExportRequest& request) {
  setup.two_displays = false;
  setup.drives['A'] = request.in.parent_path().empty() ? std::filesystem::path(".") : request.in.parent_path();
  ExportHost host;
  EmulatedPc pc(setup, host);
  Torv t(pc.devices());
  try {
    if (!start_up(t)) return 1;
    return export_graphs(pc, t, request, std::cerr);
  } catch (const KeyWanted&) {
    std::cerr << "torv: cannot start: the program files (TORV.SYM, TORV.PIC, the fonts) are not in "
              << setup.program_dir.string() << "\n";
  } catch (const FatalError& e) {
    std::cerr << e.report() << "\n";
  }
  return 1;
}

}  // namespace torv
