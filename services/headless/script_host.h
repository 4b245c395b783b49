#pragma once
// The headless front end: keys come from a parsed key script. Between two
// keys the keyboard is idle, so after each key read_key returns no key once,
// as it does between two keystrokes of a person. When the program asks for
// a key after the script has run out, poll() throws KeysExhausted.
//
// The clock stands still except while the program sleeps, and a sleep
// passes at once: waits cost nothing and time-outs fall exactly.

#include <chrono>
#include <filesystem>
#include <vector>

#include "services/emulated_pc.h"
#include "services/headless/key_script.h"

namespace torv {

struct KeysExhausted {};

class ScriptHost final : public Host {
 public:
  ScriptHost(std::vector<ScriptStep> steps, std::filesystem::path dump_dir)
      : steps_(std::move(steps)), dump_dir_(std::move(dump_dir)) {}
  void poll(EmulatedPc& pc) override;
  std::chrono::milliseconds now() override { return now_; }
  void sleep(EmulatedPc& pc, std::chrono::milliseconds duration) override;

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  bool idle_pending_ = false;
  std::filesystem::path dump_dir_;
  std::chrono::milliseconds now_{0};
};

}  // namespace torv
