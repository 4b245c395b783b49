// Creating, closing and naming the output file of kesu and usek.
#include "codec/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace codec {

namespace {

bool is_input(const std::string& name, int input_fd) {
  struct stat output, input;
  return ::stat(name.c_str(), &output) == 0 && ::fstat(input_fd, &input) == 0 &&
         output.st_dev == input.st_dev && output.st_ino == input.st_ino;
}

// The file the name stands for: for a symbolic link the file it leads to,
// so that replacing that file keeps the link.
std::string target_of(const std::string& name) {
  struct stat link;
  char path[PATH_MAX];
  if (::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
      ::realpath(name.c_str(), path) == nullptr)
    return name;
  return path;
}

// Opens the working file TARGET.part, or the target itself when it is a
// device or a pipe; -1 with errno set when that fails.
int open_output(OutputFile& file, Replace replace) {
  if (file.name.empty()) {
    errno = ENOENT;
    return -1;
  }
  struct stat existing;
  bool exists = ::stat(file.target.c_str(), &existing) == 0;
  if (exists && replace == Replace::no) {
    errno = EEXIST;
    return -1;
  }
  if (exists && S_ISDIR(existing.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  if (exists && !S_ISREG(existing.st_mode))
    return ::open(file.target.c_str(), O_WRONLY | O_CLOEXEC);
  file.part = file.target + ".part";
  int fd = ::open(file.part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  // The new file takes the place of the old one, and so its permissions.
  if (fd >= 0 && exists) ::fchmod(fd, existing.st_mode & 07777);
  return fd;
}

}  // namespace

std::optional<OutputFile> create_output(Console& console, const std::string& name, Replace replace,
                                        int input_fd) {
  OutputFile file{name, target_of(name), "", -1};
  if (is_input(file.target, input_fd) || is_input(file.target + ".part", input_fd)) {
    complain(console, "cannot create " + name + ": it is the input file");
    return std::nullopt;
  }
  file.fd = open_output(file, replace);
  if (file.fd < 0) {
    // An empty name is how kesu comes to ask for a missing outfile; nothing failed there.
    if (!name.empty()) complain(console, "cannot create " + failure_reason(name, errno));
    return std::nullopt;
  }
  return file;
}

OutputFile standard_output() { return {"-", "-", "", STDOUT_FILENO}; }

bool close_files(Console& console, const ByteSource& in, const std::string& in_name, ByteSink& out,
                 const OutputFile& file) {
  out.flush();
  int write_error = out.write_error();
  if (::close(file.fd) != 0 && write_error == 0) write_error = errno;
  if (in.read_failed()) {
    show(console, "\r\n *** Error reading file - " + in_name + "\r\n");
    complain(console, "cannot read " + failure_reason(in_name, in.read_error()));
  }
  if (write_error != 0) {
    show(console, "\r\n *** Error writing file - " + file.name + " - Disk full ???\r\n");
    complain(console, "cannot write " + failure_reason(file.name, write_error));
  }
  return !in.read_failed() && write_error == 0;
}

bool finish_output(Console& console, const OutputFile& file, Written written) {
  if (file.part.empty()) return written == Written::complete;
  if (written == Written::check_failed) {
    show(console, " *** Check FAILED - decoded output kept in " + file.part + "\r\n");
    complain(console, "file check failed; decoded output kept in " + file.part);
    return false;
  }
  if (written == Written::complete) {
    if (std::rename(file.part.c_str(), file.target.c_str()) == 0) return true;
    complain(console, "cannot rename " + file.part + " to " + failure_reason(file.target, errno));
  }
  show(console, " *** Incomplete output kept in " + file.part + "\r\n");
  complain(console, "incomplete output kept in " + file.part);
  return false;
}

}  // namespace codec
