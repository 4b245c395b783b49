#include "tests/support/read_only.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace torv::test {

namespace {

std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Root writes any file whatever its bits; without this privilege in force it
// is held to them like everyone else.
std::string drop_permission_override() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return failed("capget");
  data[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
  if (syscall(SYS_capset, &header, data) != 0) return failed("capset");
  return {};
}

std::string make_file_read_only(const std::filesystem::path& file) {
  if (chmod(file.c_str(), 0444) != 0) return failed("chmod " + file.string());
  if (std::string why = drop_permission_override(); !why.empty()) return why;
  const int fd = open(file.c_str(), O_RDWR);
  if (fd < 0) return {};
  close(fd);
  return "a file without write permission can still be written here";
}

bool write_whole(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return bool(out.flush());
}

// A private mount space, as root or, failing that, as root of a user space
// of its own (the uid and gid stay those of the caller outside).
std::string enter_own_mount_space() {
  if (unshare(CLONE_NEWNS) == 0) return {};
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return failed("unshare");
  if (!write_whole("/proc/self/setgroups", "deny") ||
      !write_whole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !write_whole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return "cannot map the user into its own user space";
  return {};
}

std::string make_folder_read_only(const std::filesystem::path& folder) {
  if (std::string why = enter_own_mount_space(); !why.empty()) return why;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("mount --make-rprivate /");
  struct statvfs fs{};
  if (statvfs(folder.c_str(), &fs) != 0) return failed("statvfs");
  // A remount must keep the flags the folder's file system already has.
  unsigned long kept = 0;
  if (fs.f_flag & ST_NOSUID) kept |= MS_NOSUID;
  if (fs.f_flag & ST_NODEV) kept |= MS_NODEV;
  if (fs.f_flag & ST_NOEXEC) kept |= MS_NOEXEC;
  if (fs.f_flag & ST_NOATIME) kept |= MS_NOATIME;
  if (fs.f_flag & ST_NODIRATIME) kept |= MS_NODIRATIME;
  if (fs.f_flag & ST_RELATIME) kept |= MS_RELATIME;
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return failed("mount --bind");
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept, nullptr) != 0)
    return failed("mount -o remount,ro");
  const auto probe = folder / "PROBE";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0 && errno == EROFS) return {};
  if (fd >= 0) close(fd);
  return "the folder mounted read-only can still be written";
}

void send(int fd, char tag, const std::string& text) {
  const std::string message = tag + text;
  for (size_t done = 0; done < message.size();) {
    const ssize_t n = write(fd, message.data() + done, message.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Runs the scenario in a child once prepare has made its state there;
// prepare returns why it could not, or nothing.
ChildOutcome run_in_child(const std::function<std::string()>& prepare, const std::function<std::string()>& scenario) {
  int channel[2];
  if (pipe(channel) != 0) return {failed("pipe"), {}};
  const pid_t child = fork();
  if (child < 0) return {failed("fork"), {}};
  if (child == 0) {
    close(channel[0]);
    const std::string why = prepare();
    if (why.empty()) send(channel[1], 'R', scenario());
    else send(channel[1], 'U', why);
    _exit(0);  // no destructors: the parent owns the folder and its files
  }
  close(channel[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (message.empty()) return {{}, "the child process ended with status " + std::to_string(status)};
  if (message[0] == 'U') return {message.substr(1), {}};
  return {{}, message.substr(1)};
}

}  // namespace

ChildOutcome run_read_only(ReadOnly how, const std::filesystem::path& target,
                           const std::function<std::string()>& scenario) {
  const ChildOutcome outcome = run_in_child(
      [&] { return how == ReadOnly::file ? make_file_read_only(target) : make_folder_read_only(target); }, scenario);
  if (how == ReadOnly::file) chmod(target.c_str(), 0644);
  return outcome;
}

ChildOutcome run_with_file_size_limit(uintmax_t bytes, const std::function<std::string()>& scenario) {
  return run_in_child(
      [&]() -> std::string {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return failed("setrlimit");
        return {};
      },
      scenario);
}

}  // namespace torv::test
