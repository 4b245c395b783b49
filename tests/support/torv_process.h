#pragma once
// The torv program itself in a child process, typing the keys of keys.txt
// in a folder that is its program folder, working directory and drives,
// with its standard streams on /dev/null: for tests that kill it.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace torv::test {

pid_t start_torv(const std::filesystem::path& folder);

// torv with these arguments, in folder, its standard error going to
// errors.txt there.
pid_t start_torv_with(const std::filesystem::path& folder, const std::vector<std::string>& args);

// Waits for the child; its status as waitpid gives it.
int wait_for(pid_t pid);

}  // namespace torv::test
