// Prompts and file opening shared by kesu and usek.
#include "codec/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace codec {

// The terminal replaces standard error for questions only when it opens for both reading and
// writing. If it cannot be read, keyboard stays null, which ask and confirm_output_name take as no
// way to get an answer.
Console open_console(std::string_view program, bool input_is_stdin, bool output_is_stdout) {
  Console console{.program = program};
  if (output_is_stdout) console.screen = console.questions = stderr;
  if (input_is_stdin) {
    // Two streams, since one stream cannot switch between reading and writing on a terminal.
    console.keyboard = std::fopen("/dev/tty", "re");
    std::FILE* terminal = console.keyboard != nullptr ? std::fopen("/dev/tty", "we") : nullptr;
    if (terminal != nullptr) console.questions = terminal;
  }
  return console;
}

void show(Console& console, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), console.screen);
}

void complain(Console& console, std::string_view text) {
  // Messages still buffered in the screen stream come out first, so the failure line appears after
  // them.
  std::fflush(console.screen);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(console.program.size()),
               console.program.data(), static_cast<int>(text.size()), text.data());
}

std::optional<std::string> ask(Console& console, std::string_view prompt) {
  if (console.keyboard == nullptr) {
    complain(console, "no terminal to answer on: the standard input holds the file");
    return std::nullopt;
  }
  std::fflush(console.screen);
  std::fwrite(prompt.data(), 1, prompt.size(), console.questions);
  std::fflush(console.questions);
  std::string line;
  // An int, so that EOF stays distinct from a byte of value 255.
  int c;
  while ((c = std::getc(console.keyboard)) != EOF && c != '\n')
    line.push_back(static_cast<char>(c));
  // A last line without a line feed still counts: "Y" and then end of input gives "Y". An empty
  // line gives an empty answer, not nullopt.
  if (c == EOF && line.empty()) {
    complain(console, "keyboard input ended at a prompt");
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string failure_reason(std::string_view name, int error) {
  return std::string(name) + ": " + std::strerror(error);
}

namespace {

// A directory opens for reading but yields no bytes, so it counts as a failure.
int open_for_reading(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself; open_input reports this value.
    errno = EISDIR;
    return -1;
  }
  return fd;
}

// Anything of that name counts, even a file that cannot be read, so that no
// existing file is replaced without asking.
bool name_exists(const std::string& name) {
  struct stat status;
  // lstat does not follow symbolic links, so a link whose target is missing counts as existing
  // too.
  return ::lstat(name.c_str(), &status) == 0;
}

}  // namespace

// Each new answer overwrites the caller's name, so on success it names the file behind the
// returned descriptor, which the caller must close.
int open_input(Console& console, std::string& name, std::string_view failure_text) {
  int fd;
  while ((fd = open_for_reading(name)) < 0) {
    complain(console, "cannot open " + failure_reason(name, errno));
    show(console, failure_text);
    show(console, name);
    auto answer = ask(console, "\r\n Input file:  ");
    if (!answer) return -1;
    name = *answer;
  }
  return fd;
}

// Replace::no means the final name was not found to exist, not that the user refused. Answering N
// for "a" and then entering an unused "b" returns no with name "b"; an existing "b" is asked about
// in turn.
std::optional<Replace> confirm_output_name(Console& console, std::string& name) {
  while (name_exists(name)) {
    if (console.keyboard == nullptr) {
      complain(console, name + " exists and is not replaced: there is no terminal to ask on");
      return std::nullopt;
    }
    auto answer = ask(console, "\r\n Target file name exists! Overwrite (Y/N) ? ");
    if (!answer) return std::nullopt;
    // Only the first character decides, so "yes" agrees, while an empty line leads to the prompt
    // for another name.
    if (!answer->empty() && (answer->front() == 'y' || answer->front() == 'Y')) return Replace::yes;
    answer = ask(console, " Enter new output filename : ");
    if (!answer) return std::nullopt;
    name = *answer;
  }
  return Replace::no;
}

}  // namespace codec
