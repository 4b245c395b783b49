// Prompts and file opening shared by kesu and usek.
#include "codec/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace codec {

void show(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::optional<std::string> read_answer() {
  std::fflush(stdout);
  std::string line;
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

namespace {

// A directory opens for reading but yields no bytes, so it counts as a failure.
int open_for_reading(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Anything of that name counts, even a file that cannot be read, so that no
// existing file is replaced without asking.
bool name_exists(const std::string& name) {
  struct stat status;
  return ::lstat(name.c_str(), &status) == 0;
}

}  // namespace

int open_input(std::string& name, std::string_view failure_text) {
  int fd;
  while ((fd = open_for_reading(name)) < 0) {
    show(failure_text);
    show(name);
    show("\r\n Input file:  ");
    auto answer = read_answer();
    if (!answer) return -1;
    name = *answer;
  }
  return fd;
}

std::optional<Replace> confirm_output_name(std::string& name) {
  while (name_exists(name)) {
    show("\r\n Target file name exists! Overwrite (Y/N) ? ");
    auto answer = read_answer();
    if (!answer) return std::nullopt;
    if (!answer->empty() && (answer->front() == 'y' || answer->front() == 'Y')) return Replace::yes;
    show(" Enter new output filename : ");
    answer = read_answer();
    if (!answer) return std::nullopt;
    name = *answer;
  }
  return Replace::no;
}

int create_output(const std::string& name, Replace replace, int input_fd) {
  struct stat output, input;
  if (::stat(name.c_str(), &output) == 0 && ::fstat(input_fd, &input) == 0 && output.st_dev == input.st_dev &&
      output.st_ino == input.st_ino)
    return -1;
  int if_existing = replace == Replace::yes ? O_TRUNC : O_EXCL;
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | if_existing, 0666);
}

bool close_files(const ByteSource& in, const std::string& in_name, ByteSink& out, int out_fd,
                 const std::string& out_name) {
  out.flush();
  bool written = !out.write_failed() && ::close(out_fd) == 0;
  if (in.read_failed()) {
    show("\r\n *** Error reading file - " + in_name + "\r\n");
    return false;
  }
  if (!written) {
    show("\r\n *** Error writing file - " + out_name + "\r\n");
    return false;
  }
  return true;
}

}  // namespace codec
