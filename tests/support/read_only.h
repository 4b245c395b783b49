#pragma once
// Runs a scenario in a child process in which a file or a whole folder is
// read-only in a way that holds for root as well: a file by its permission
// bits, with the privilege that lets root ignore them dropped; a folder as a
// read-only file system mounted over it in a mount space of the child's
// own. Nothing the child changes outlives it.
//
// Where the machine allows neither (no namespaces in a locked container),
// the outcome says why, so that the test can skip with that reason.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>

namespace torv::test {

enum class ReadOnly { file, folder };

struct ChildOutcome {
  std::string unavailable;  // why the read-only state could not be made; empty when the scenario ran
  std::string result;       // what the scenario returned, or how the child ended when it did not
};

ChildOutcome run_read_only(ReadOnly how, const std::filesystem::path& target,
                           const std::function<std::string()>& scenario);

// Runs a scenario in a child process that no file may grow past bytes in,
// as on a disk that is full from there on: a write past the limit fails
// with "file too large" (the signal that would end the process is ignored).
ChildOutcome run_with_file_size_limit(uintmax_t bytes, const std::function<std::string()>& scenario);

}  // namespace torv::test
