// torv's entry point: reads the command line, builds the emulated PC with
// the window or the key-script front end, and runs the program on it.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "services/emulated_pc.h"
#include "services/headless/script_host.h"
#include "services/window/sdl_host.h"
#include "core/error_handler.h"
#include "shell/program_files.h"
#include "shell/start_up.h"

namespace {

constexpr const char* usage =
    "usage: torv [--keys FILE] [--two-displays] [--program-dir DIR] [--drive X=DIR]...\n"
    "            [--printer PATH] [--serial DEVICE] [--serial-log FILE] [--digitizer FILE]\n"
    "  --keys FILE        run without a window, typing the keys of FILE\n"
    "  --two-displays     a monochrome display for text beside the colour display\n"
    "  --program-dir DIR  the folder of the program files (TORV.SYM, TORV.HLP, ...)\n"
    "  --drive X=DIR      drive X: is the folder DIR (A: to D: default to the\n"
    "                     working directory)\n"
    "  --printer PATH     send printer output to PATH (default LPT1.PRN)\n"
    "  --serial DEVICE    the serial port of the plotter, such as /dev/ttyUSB0; without\n"
    "                     it an emulated plotter keeps COM1.PLT, COM1.PNG and COM1.SVG\n"
    "  --serial-log FILE  append every byte sent and received on the serial port to FILE\n"
    "  --digitizer FILE   the emulated plotter's digitized points: x, y, pen a line\n";

struct Options {
  std::string keys;
  torv::MachineSetup setup;
  bool program_dir_given = false;
};

bool parse(int argc, char** argv, Options& o) {
  o.setup.working_dir = std::filesystem::current_path();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--two-displays") {
      o.setup.two_displays = true;
    } else if (a == "--keys" && has_value) {
      o.keys = argv[++i];
    } else if (a == "--program-dir" && has_value) {
      o.setup.program_dir = argv[++i];
      o.program_dir_given = true;
    } else if (a == "--printer" && has_value) {
      o.setup.printer = argv[++i];
    } else if (a == "--serial" && has_value) {
      o.setup.serial = argv[++i];
    } else if (a == "--serial-log" && has_value) {
      o.setup.serial_log = argv[++i];
    } else if (a == "--digitizer" && has_value) {
      o.setup.digitizer = argv[++i];
    } else if (a == "--drive" && has_value) {
      const std::string v = argv[++i];
      if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0]))) return false;
      o.setup.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))] = v.substr(2);
    } else {
      return false;
    }
  }
  return true;
}

int run(torv::MachineSetup setup, torv::Host& host) {
  torv::EmulatedPc pc(setup, host);
  torv::Torv t(pc);
  try {
    torv::run_torv(t);
  } catch (const torv::FatalError& e) {
    std::cerr << e.report() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::cerr << usage;
    return 2;
  }
  try {
    if (!o.program_dir_given)
      o.setup.program_dir = torv::prepare_program_dir(TORV_SHIPPED_DATA, torv::default_user_dir());
    if (!o.keys.empty()) {
      std::ifstream in(o.keys, std::ios::binary);
      if (!in) {
        std::cerr << "torv: cannot read the key script " << o.keys << "\n";
        return 2;
      }
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::vector<torv::ScriptStep> steps;
      try {
        steps = torv::parse_key_script(text);
      } catch (const torv::ScriptError& e) {
        std::cerr << "torv: key script " << o.keys << ", " << e.what() << "\n";
        return 2;
      }
      for (const auto& step : steps) {
        if (step.type != torv::ScriptStep::Type::hook) continue;
        std::cerr << "torv: key script " << o.keys << ": {HOOK " << step.name << "} is for tests only\n";
        return 2;
      }
      torv::ScriptHost host(std::move(steps), o.setup.working_dir);
      try {
        return run(o.setup, host);
      } catch (const torv::KeysExhausted&) {
        std::cerr << "torv: the key script ran out while the program waited for a key\n";
        return 3;
      }
    }
    std::unique_ptr<torv::SdlHost> host;
    try {
      host = std::make_unique<torv::SdlHost>();
    } catch (const torv::WindowUnavailable& e) {
      std::cerr << "torv: cannot open a window (" << e.what()
                << "); to run without a display use: torv --keys FILE\n";
      return 1;
    }
    try {
      return run(o.setup, *host);
    } catch (const torv::WindowClosed&) {
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "torv: " << e.what() << "\n";
    return 1;
  }
}
