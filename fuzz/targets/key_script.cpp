// A key script as torv --keys reads it: a script that parses is typed into
// a whole run of the program, which must end by itself, through its fatal
// report, or when the keys run out.
#include <stdexcept>

#include "core/error_handler.h"
#include "frontends/headless/key_script.h"
#include "fuzz/support.h"
#include "shell/start_up.h"

namespace {

// Bounds on what one input may ask of the run, so that each stays quick:
// the steps themselves, idle polls in all and screen dumps written.
constexpr size_t most_steps = 4000;
constexpr int most_idle_polls = 100000;
constexpr int most_dumps = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace torv;
  const std::string text(fuzz::text_of({data, size}));
  std::vector<ScriptStep> steps;
  try {
    steps = parse_key_script(text);
  } catch (const ScriptError& e) {
    // torv prints the message as it stands: the script is quoted printable.
    fuzz::require(std::string_view(e.what()).find("line ") == 0);
    fuzz::check_report(e.what());
    return 0;
  }
  if (steps.size() > most_steps) return 0;
  int idle = 0, dumps = 0;
  for (const ScriptStep& s : steps) {
    if (s.type == ScriptStep::Type::hook) return 0;  // torv refuses hooks outside the tests
    idle += s.type == ScriptStep::Type::idle ? s.count : 0;
    dumps += s.type == ScriptStep::Type::dump;
  }
  if (idle > most_idle_polls || dumps > most_dumps) return 0;
  fuzz::restore_program_files();
  fuzz::Machine m(text, fuzz::Configure::no);
  try {
    run_torv(*m.t);
  } catch (const FatalError& e) {
    fuzz::check_report(e.report());
  } catch (const KeysExhausted&) {
  }
  return 0;
}
