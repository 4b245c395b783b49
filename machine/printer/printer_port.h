#pragma once
// The first parallel port of the emulated PC: printer output goes to a
// host file or device node, and into a file it also leaves the printed
// pages beside it (printer_paper.h). EmulatedPc owns one and hands it to
// the program as its Printer.

#include <filesystem>

#include "machine/files/file_numbers.h"
#include "machine/printer/printer.h"

namespace torv {

class PrinterPort final : public Printer {
 public:
  PrinterPort(FileNumbers& numbers, std::filesystem::path path) : numbers_(numbers), path_(std::move(path)) {}
  void open_printer(int number) override;
  void write_bytes(int number, std::string_view bytes) override { numbers_.channel(number).write(bytes); }

 private:
  FileNumbers& numbers_;
  std::filesystem::path path_;
};

}  // namespace torv
