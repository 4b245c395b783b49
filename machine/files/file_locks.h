#pragma once
// Advisory locks (flock) that one run of the program takes on a file so
// that every other run leaves it alone: the temporary graph file, for as
// long as a session owns it. The lock is on the file itself, so it follows
// the file through a rename, and it ends with the process however the
// process ends, leaving the file for the next run's recovery.

#include <filesystem>
#include <vector>

struct stat;

namespace torv {

class FileLocks {
 public:
  FileLocks() = default;
  ~FileLocks() { release_all(); }
  FileLocks(const FileLocks&) = delete;
  FileLocks& operator=(const FileLocks&) = delete;

  // Takes the file for this run, made empty when it is missing; a
  // ServiceError (file in use) when another run holds it.
  void hold(const std::filesystem::path& path);
  void release_all();
  // Whether another run holds the file; false when there is no such file.
  bool held_elsewhere(const std::filesystem::path& path) const;

 private:
  bool held_here(const struct stat& file) const;
  std::vector<int> held_;  // descriptors that hold the locks
};

}  // namespace torv
