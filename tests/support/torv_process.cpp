#include "tests/support/torv_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torv::test {

pid_t start_torv(const std::filesystem::path& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(TORV_BINARY, "torv", "--keys", "keys.txt", "--program-dir", ".", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace torv::test
