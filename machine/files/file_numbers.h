#pragma once
// The machine's open files by number, 1-3: each number holds at most one
// channel (a text or record file, the printer, the serial port). The
// files, the printer, the serial port and the screen-image services all
// open their channels here; a number or a file already in use is refused
// with a ServiceError.

#include <array>
#include <filesystem>
#include <memory>

#include "machine/files/channels.h"

namespace torv {

class FileNumbers {
 public:
  ~FileNumbers() { close_all(); }
  // The open channel on number; bad file number when there is none.
  Channel& channel(int number);
  // Throws unless number is 1-3 and nothing is open on it.
  void check_free(int number) const;
  // Throws file already open when a channel has the file open (only one
  // writing it as text, when only_writers).
  void check_not_open(const std::filesystem::path& path, bool only_writers = false) const;
  void install(int number, std::unique_ptr<Channel> channel);
  void close(int number);
  void close_all();

 private:
  static void check_number(int number);
  std::array<std::unique_ptr<Channel>, 4> files_;  // numbers 1-3
};

}  // namespace torv
