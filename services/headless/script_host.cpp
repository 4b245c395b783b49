#include "services/headless/script_host.h"

#include <stdexcept>

#include "services/screen_dump.h"

namespace torv {

void ScriptHost::poll(EmulatedPc& pc) {
  if (pc.key_waiting()) return;
  if (idle_pending_) {
    idle_pending_ = false;
    return;
  }
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_++];
    switch (step.type) {
      case ScriptStep::Type::key:
        pc.push_key(step.key);
        idle_pending_ = true;
        return;
      case ScriptStep::Type::joystick:
        pc.set_joystick(step.x, step.y);
        break;
      case ScriptStep::Type::pen:
        pc.press_pen(step.x, step.y);
        break;
      case ScriptStep::Type::dump:
        if (!dump_screens(pc, dump_dir_, step.name))
          throw std::runtime_error("cannot write the screen dump " + step.name);
        break;
    }
  }
  throw KeysExhausted{};
}

void ScriptHost::sleep(EmulatedPc&, std::chrono::milliseconds duration) {
  if (duration.count() > 0) now_ += duration;
}

}  // namespace torv
