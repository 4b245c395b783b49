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

pid_t start_torv_with(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("torv")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    const int errors = open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errors, 2);
    execv(TORV_BINARY, argv.data());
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
