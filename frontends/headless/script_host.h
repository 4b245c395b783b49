#pragma once
// The headless front end: keys come from a parsed key script. Each poll of
// the host (the program looking for a key) takes the script one step on:
//
//   a key       is delivered, and the next poll finds the keyboard idle once,
//               as between two keystrokes of a person;
//   {JOY x y}   moves the joystick, {PEN x y} presses the light pen: each is
//               a poll of its own with no key, so the program sees the device
//               before the key that follows;
//   {IDLE n}    n polls with no key;
//   {DUMP name} writes the screens and goes on with the next step in the
//               same poll, as does {HOOK name}, which calls what a test
//               attached under that name (a file appears, a device answers).
//
// The clock stands still except while the program sleeps, and a sleep
// passes at once: waits cost nothing and time-outs fall exactly. When the
// program asks for a key after the script has run out, poll() throws
// KeysExhausted.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontends/headless/key_script.h"
#include "machine/emulated_pc.h"

namespace torv {

struct KeysExhausted {};

class ScriptHost final : public Host {
 public:
  using Hook = std::function<void(EmulatedPc&)>;

  ScriptHost(std::vector<ScriptStep> steps, std::filesystem::path dump_dir)
      : steps_(std::move(steps)), dump_dir_(std::move(dump_dir)) {}
  void poll(EmulatedPc& pc) override;
  // One poll's worth of the script, as poll() takes it; false when the
  // script has run out (the program waits for a key that never comes).
  bool take_step(EmulatedPc& pc);
  // More steps after the ones not yet taken (a browser page types on).
  void append(const std::vector<ScriptStep>& steps);
  std::chrono::milliseconds now() override { return now_; }
  void sleep(EmulatedPc& pc, std::chrono::milliseconds duration) override;

  // Runs action when the script reaches {HOOK name}; a hook that nothing
  // is attached to stops the run with an error.
  void attach(const std::string& name, Hook action) { hooks_[name] = std::move(action); }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  int idle_polls_ = 0;  // polls still to pass with no key
  std::filesystem::path dump_dir_;
  std::map<std::string, Hook> hooks_;
  std::chrono::milliseconds now_{0};
};

}  // namespace torv
