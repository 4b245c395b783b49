#include "tests/support/test_plotter.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace torv::test {

TestPlotter::TestPlotter(Answer answer, After after) : answer_(std::move(answer)), after_(after) {
  char name[128];
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("no pseudo-terminal");
  device_ = name;
  thread_ = std::thread([this] { serve(); });
}

TestPlotter::~TestPlotter() {
  stop_ = true;
  thread_.join();
  if (master_ >= 0) close(master_);
  close(slave_);
}

std::string TestPlotter::heard() {
  std::string before;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(mutex_);
    if (i > 0 && heard_ == before) break;
    before = heard_;
  }
  return before;
}

void TestPlotter::serve() {
  std::string pending;
  bool heard_a_line = false;
  const std::string babble(512, 'x');
  while (!stop_) {
    if (heard_a_line && after_ == After::babbling) {
      pollfd out{master_, POLLOUT, 0};
      if (poll(&out, 1, 0) > 0) (void)!write(master_, babble.data(), babble.size());
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) continue;
    {
      std::lock_guard lock(mutex_);
      heard_.append(buffer, size_t(n));
    }
    pending.append(buffer, size_t(n));
    for (size_t end; (end = pending.find('\r')) != std::string::npos;) {
      heard_a_line = true;
      const std::string reply = answer_(pending.substr(0, end));
      pending.erase(0, end + 1);
      if (reply.empty()) continue;
      if (after_ == After::hanging_up) {
        close(master_);
        master_ = -1;
        return;
      }
      int waiting = 0;
      if (!pending.empty() || (ioctl(master_, FIONREAD, &waiting) == 0 && waiting > 0)) ++interruptions_;
      (void)!write(master_, reply.data(), reply.size());
    }
  }
}

std::string hpgl_answer(const std::string& line) { return line == "\x07" ? "\r" : ""; }

}  // namespace torv::test
