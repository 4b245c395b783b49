// torv's entry point: reads the command line, builds the emulated PC with
// the window or the key-script front end, and runs the program on it.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/error_handler.h"
#include "frontends/headless/script_host.h"
#include "frontends/window/sdl_host.h"
#include "machine/emulated_pc.h"
#include "shell/export_command.h"
#include "shell/plot_command.h"
#include "shell/program_files.h"
#include "shell/start_up.h"

namespace {

// Goes to standard output when asked for with --help, and to standard error after the reason when
// the command line is bad.
constexpr const char* usage =
    "usage: torv [--drawings-folder] [--keys FILE] [--two-displays] [--program-dir DIR]\n"
    "            [--drive X=DIR]...\n"
    "            [--printer PATH] [--serial DEVICE] [--serial-log FILE] [--digitizer FILE]\n"
    "       torv --export IN... OUT [--scale N] [-j N] [--program-dir DIR]\n"
    "       torv --plot IN... [--serial DEVICE] [--plotter 1|2|3] [--velocity N] [--from N]\n"
    "            [--pens keep] [--sheet OUT.png|.svg] [--serial-log FILE] [--program-dir DIR]\n"
    "       torv --help | --version\n"
    "  --drawings-folder  run in the drawings folder, $TORV_HOME or ~/torv, made on\n"
    "                     its first use with the samples; relative paths are taken there\n"
    "  --keys FILE        run without a window, typing the keys of FILE\n"
    "  --two-displays     a monochrome display for text beside the colour display\n"
    "  --program-dir DIR  the folder of the program files (TORV.SYM, TORV.HLP, ...)\n"
    "  --drive X=DIR      drive X: is the folder DIR (A: to D: default to the\n"
    "                     working directory)\n"
    "  --printer PATH     send printer output to PATH (default LPT1.PRN)\n"
    "  --serial DEVICE    the serial port of the plotter, such as /dev/ttyUSB0; without\n"
    "                     it an emulated plotter keeps COM1.PLT, COM1.PNG and COM1.SVG\n"
    "  --serial-log FILE  append every byte sent and received on the serial port to FILE\n"
    "  --digitizer FILE   the emulated plotter's digitized points: x, y, pen a line\n"
    "  --export IN OUT    draw the graph file (.GRF) or graph list (.GFL) IN and write\n"
    "                     it to OUT: .png the picture, .svg its shapes, .hpgl or .plt\n"
    "                     the plotter's HP-GL; for a list OUT is a folder and the\n"
    "                     format, such as out/.png, and each graph is one file there;\n"
    "                     any other IN is a screen image (F3), written as a .png\n"
    "  --export IN... OUT several inputs, or a folder (its .GRF files, and .BAS screen\n"
    "                     images for PNG), into the folder and format OUT names\n"
    "  --scale N          a PNG or SVG N times as large, at the screen's 4:3 shape\n"
    "  -j N               N exports at a time (default: one per core)\n"
    "  --plot IN...       send graph files (.GRF), graph lists (.GFL) and HP-GL files\n"
    "                     (.hpgl, .plt) to the plotter, with its flow control; Ctrl+C\n"
    "                     lifts the pen and parks it\n"
    "  --plotter 1|2|3    the plotter type for --plot (default: as configured)\n"
    "  --velocity N       the pen velocity for --plot (default: the plotter's own)\n"
    "  --from N           start at object or command N (a stopped plot names it)\n"
    "  --pens keep        no waiting for pens put in by hand\n"
    "  --sheet OUT        the emulated plotter's sheet as OUT.png or OUT.svg\n"
    "  --help, --version  this text; the version\n";

// What parse gathers and main acts on. Empty keys mean the window front end; a scale or job count
// of 0 in the request means that option was not given.
struct Options {
  std::string keys;
  bool help = false, version = false;
  bool in_drawings_folder = false;
  bool exporting = false;
  torv::ExportCommand request;
  torv::MachineSetup setup;
  bool program_dir_given = false;
  torv::PlotRequest plot;
};

// Looked up only after the branches that take a value have passed an option by, so a match means
// its value is missing. An option with such a branch has to be listed here too, or it would be
// reported as unknown. The plot options are not listed, because take_plot_option reports their
// missing values itself.
const std::set<std::string> valued_options = {"--keys", "--program-dir", "--printer", "--serial", "--serial-log", "--digitizer",
                                              "--drive", "--export", "--scale", "-j"};

// A whole number from low to high, or nothing.
std::optional<int> number_in(const std::string& v, int low, int high) {
  // Four digits at most keep atoi within range, and the digit test turns away signs and spaces.
  // "0020" is accepted as 20, "-5" and an empty value are not.
  if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::atoi(v.c_str());
  if (n < low || n > high) return std::nullopt;
  return n;
}

// The bad part of the command line, or nothing when it is good.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
  // The default for runs without --drawings-folder; main replaces it when that option is given.
  o.setup.working_dir = std::filesystem::current_path();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--help") {
      o.help = true;
    } else if (a == "--drawings-folder") {
      o.in_drawings_folder = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--export" && i + 2 < argc) {
      // Arguments are gathered up to the next one that starts with a dash, and the last of them is
      // OUT. From "--export A.GRF B.GRF out/.png -j 2" three are taken, out/.png becomes OUT and
      // two inputs stay. Fewer than two leave no pair of IN and OUT, which is why the count is
      // tested before back and pop_back.
      o.exporting = true;
      while (i + 1 < argc && argv[i + 1][0] != '-') o.request.inputs.emplace_back(argv[++i]);
      if (o.request.inputs.size() < 2) return "option --export needs IN and OUT";
      o.request.out = o.request.inputs.back();
      o.request.inputs.pop_back();
      const auto format = torv::export_format(o.request.out.string());
      if (!format) return "OUT must end in .png, .svg, .hpgl or .plt: " + o.request.out.string();
      o.request.format = *format;
    } else if (a == "--scale" && has_value) {
      const std::string v = argv[++i];
      // The range starts at 1 because 0 stands for no --scale at all, which the check after the
      // loop relies on.
      const auto n = number_in(v, 1, 20);
      if (!n) return "--scale takes a whole number from 1 to 20: " + v;
      o.request.scale = *n;
    } else if (a == "-j" && has_value) {
      const std::string v = argv[++i];
      const auto n = number_in(v, 1, 1024);
      if (!n) return "-j takes a whole number from 1 to 1024: " + v;
      o.request.jobs = *n;
    } else if (torv::is_plot_option(a)) {
      // take_plot_option moves i past whatever it consumes, so the loop goes on behind the
      // option's values.
      if (const auto bad = torv::take_plot_option(argc, argv, i, o.plot)) return bad;
    } else if (a == "--two-displays") {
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
      // At least three characters are needed: a letter, the equals sign and one character of
      // folder. "b=/tmp/x" sets drive B to /tmp/x, and a letter given twice keeps the later
      // folder. The casts are there because isalpha and toupper are undefined for negative char
      // values.
      if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0])))
        return "--drive takes X=DIR: " + v;
      o.setup.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))] = v.substr(2);
    } else if (valued_options.contains(a)) {
      return "option " + a + (a == "--export" ? " needs IN and OUT" : " needs a value");
    } else {
      // rfind from position 0 tests only the start of the argument, which tells a mistyped option
      // from a stray word.
      return (a.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + a;
    }
  }
  // A FIFO or a device there would hold the program when it digitizes.
  std::error_code ec;
  // A digitizer file that does not exist passes this test; only something there that is not a
  // regular file is refused.
  if (!o.setup.digitizer.empty() && std::filesystem::exists(o.setup.digitizer, ec) &&
      !std::filesystem::is_regular_file(o.setup.digitizer, ec))
    return "--digitizer " + o.setup.digitizer.string() + " is not a regular file";
  // These combinations are tested after the loop so that options may come in any order.
  if (o.request.scale != 0 && !o.exporting) return "--scale goes with --export";
  if (o.request.jobs != 0 && !o.exporting) return "-j goes with --export";
  if (o.plot.active && o.exporting) return "--plot and --export go one at a time";
  if (o.exporting) return torv::check_export_command(o.request);
  // Called without --plot as well, so that plot options given on their own are refused.
  return torv::check_plot_request(o.plot, o.setup);
}

// The host must outlive this call, since the emulated PC works through it. Exceptions that end a
// run, such as a closed window or a script out of keys, pass through to main, which gives them
// their exit status.
int run(torv::MachineSetup setup, torv::Host& host) {
  torv::EmulatedPc pc(setup, host);
  torv::Torv t(pc.devices());
  return torv::run_to_exit_status(t);
}

}  // namespace

// Settles the command line first, then the folders, and then picks one way to run: export, plot,
// key script or window. Status 2 means a bad command line or key script, 3 a script that ran out
// of keys, and 1 other failures caught here; otherwise the chosen run gives its own status.
// Because parsing comes first, a bad option is reported even beside --help.
int main(int argc, char** argv) {
  // A file that may grow no further (a file-size limit) is a full disk: the
  // write fails with EFBIG and is reported, instead of the signal ending the
  // program in the middle of a line.
  std::signal(SIGXFSZ, SIG_IGN);
  Options o;
  if (const auto bad = parse(argc, argv, o)) {
    std::cerr << "torv: " << *bad << "\n" << usage;
    return 2;
  }
  if (o.help) {
    std::cout << usage << "Sample graph files to show or export: "
              << torv::samples_dir(TORV_SAMPLES).string() << "\n";
    return 0;
  }
  if (o.version) {
    std::cout << "torv " TORV_VERSION "\n";
    return 0;
  }
  try {
    if (o.in_drawings_folder) {
      const torv::DrawingsFolder folder = torv::prepare_drawings_folder(torv::samples_dir(TORV_SAMPLES));
      std::cout << folder.said << std::endl;
      // Relative paths opened from here on are taken in the drawings folder, so this has to come
      // before the inputs and the key script are read. The working directory in the setup must
      // follow, as parse had set it to the old one.
      std::filesystem::current_path(folder.path);
      o.setup.working_dir = folder.path;
    }
    // A folder named with --program-dir is used as it is; only the default one is prepared. Export
    // and plot need the program files too, so this stands ahead of them.
    if (!o.program_dir_given)
      o.setup.program_dir =
          torv::prepare_program_dir(torv::shipped_program_dir(TORV_SHIPPED_DATA), torv::default_user_dir());
    // Export and plot return before the window is opened, so neither needs a display.
    if (o.exporting) return torv::run_export(o.setup, o.request);
    if (o.plot.active) return torv::run_plot(o.setup, o.plot);
    if (!o.keys.empty()) {
      std::ifstream in(o.keys, std::ios::binary);
      if (!in) {
        std::cerr << "torv: cannot read the key script " << o.keys << "\n";
        return 2;
      }
      // The extra parentheses around the first iterator keep this from being read as the
      // declaration of a function.
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::vector<torv::ScriptStep> steps;
      try {
        steps = torv::parse_key_script(text);
      } catch (const torv::ScriptError& e) {
        std::cerr << "torv: key script " << o.keys << ", " << e.what() << "\n";
        return 2;
      }
      // The whole script is searched before the program starts, so a hook near its end is refused
      // before any key is typed. It must also come before the steps are moved into the host.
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
    // Declared outside the try block so that the host lives on for the run, while only its
    // construction is covered by the handler for a missing display.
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
      // Closing the window is an ordinary way to end, hence status 0.
      return 0;
    }
  } catch (const std::exception& e) {
    // Reached by errors not handled closer by, such as a filesystem exception while the folders
    // are prepared.
    std::cerr << "torv: " << e.what() << "\n";
    return 1;
  }
}
