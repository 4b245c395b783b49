#pragma once
// What the fuzz targets share: a folder that holds a copy of the shipped
// program files and serves as every drive, made once for the run, and a
// machine built afresh for each input, so that nothing one input does
// reaches the next.
//
// Every target checks the same promise for what it reads: the program may
// refuse an input, but only through its fatal report, which quotes at most
// a short, printable excerpt of the file. check_report aborts otherwise, so
// the fuzzer records the input.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/torv.h"
#include "frontends/headless/script_host.h"
#include "machine/emulated_pc.h"
#include "tests/support/temp_folder.h"

namespace torv::fuzz {

using Input = std::span<const uint8_t>;

std::string_view text_of(Input input);

// The shared folder; the program files are written back by restore.
test::TempFolder& folder();
void restore_program_files();

// An emulated PC on the shared folder that types keys, with the
// configuration read from TORV.SYM unless told not to.
enum class Configure { yes, no };
struct Machine {
  explicit Machine(const std::string& keys = "", Configure configure = Configure::yes);
  std::unique_ptr<ScriptHost> host;
  std::unique_ptr<EmulatedPc> pc;
  std::unique_ptr<Torv> t;
};

// Aborts unless the fatal report is short and printable.
void check_report(const std::string& report);

// Aborts when condition is false.
void require(bool condition);

}  // namespace torv::fuzz
