#pragma once
// The torv program itself in a child process, typing the keys of keys.txt
// in a folder that is its program folder, working directory and drives,
// with its standard streams on /dev/null: for tests that kill it.

#include <sys/types.h>

#include <filesystem>

namespace torv::test {

pid_t start_torv(const std::filesystem::path& folder);

// Waits for the child; its status as waitpid gives it.
int wait_for(pid_t pid);

}  // namespace torv::test
