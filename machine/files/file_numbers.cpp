/*
 * Keeps the channels in an array indexed by file number, where a null slot means the number is
 * free. Callers run check_free before install, and destroying a channel is how its number is
 * closed.
 */
#include "machine/files/file_numbers.h"

#include <string>

#include "machine/errors.h"

namespace torv {

void FileNumbers::check_number(int number) {
  if (number < 1 || number > 3)
    throw ServiceError(ErrorKind::bad_file_number, "bad file number " + std::to_string(number));
}

Channel& FileNumbers::channel(int number) {
  check_number(number);
  if (!files_[number])
    throw ServiceError(ErrorKind::bad_file_number, "file " + std::to_string(number) + " is not open");
  return *files_[number];
}

// A file number can take a new file only while nothing is open on it.
void FileNumbers::check_free(int number) const {
  check_number(number);
  if (files_[number]) throw ServiceError(ErrorKind::file_already_open, "file " + std::to_string(number) + " is open");
}

void FileNumbers::check_not_open(const std::filesystem::path& path, bool only_writers) const {
  std::error_code ec;
  for (const auto& f : files_) {
    // Compares the files themselves, not the spelling of their paths. A path with no file yet
    // matches nothing, so a new file can be made.
    if (f && (!only_writers || f->writes_text()) && !f->path().empty() &&
        std::filesystem::equivalent(f->path(), path, ec))
      throw ServiceError(ErrorKind::file_already_open, path.filename().string() + " is open");
  }
}

void FileNumbers::install(int number, std::unique_ptr<Channel> channel) { files_[number] = std::move(channel); }

void FileNumbers::close(int number) {
  check_number(number);
  // Closing a number with nothing open on it does nothing.
  files_[number].reset();
}

void FileNumbers::close_all() {
  for (auto& f : files_) f.reset();
}

}  // namespace torv
