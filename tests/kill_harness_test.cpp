// Crash survival: the real program runs a scripted editor session in a
// child and is killed (SIGKILL) at random moments, while it writes objects
// and while it recovers a previous session. After every kill the next
// start's recovery holds every whole object left, in the order written (a
// record cut short by the kill is dropped), and every object of the
// previous session that it was recovering. The test
// run kills a dozen times in each phase; TORV_KILLS=n (scripts/kill_harness.sh)
// kills n times in each.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/support/test_machine.h"
#include "tests/support/torv_process.h"

namespace torv::test {
namespace {

constexpr int objects = 30;
const std::string recover = "x1{ENTER}Y{ENTER}";

// LINES figures, each a line of its own length, every one written with W.
std::string figures(int count) {
  std::string keys;
  for (int k = 1; k <= count; ++k) keys += "D" + std::string(k % 20 + 1, '6') + "D{ENTER}W";
  return keys;
}

int kills() {
  const char* n = std::getenv("TORV_KILLS");
  return n ? std::atoi(n) : 12;
}

struct Phase {
  std::string name;
  std::string keys;           // the killed session
  bool previous_session;      // TORVX.GRF holds the whole picture at the start
};

// The whole picture as an unkilled session writes it.
std::string whole_picture() {
  TestMachine m;
  EXPECT_EQ(m.run("x1{ENTER}{F5}" + figures(objects)), 3);
  return m.read_file("TORVT.GRF");
}

// A kill may cut the last record short, but only between lines: what is
// left is the start of the picture up to a line end.
bool whole_lines_of(const std::string& picture, const std::string& file) {
  return picture.compare(0, file.size(), file) == 0 && (file.empty() || file.back() == '\n');
}

// The file's whole records (three lines each here): what recovery keeps.
std::string whole_records(const std::string& file) {
  size_t lines = 0, end = 0;
  for (size_t i = 0; i < file.size(); ++i)
    if (file[i] == '\n' && ++lines % 3 == 0) end = i + 1;
  return file.substr(0, end);
}

void PrintTo(const Phase& phase, std::ostream* os) { *os << phase.name; }

class KillHarness : public testing::TestWithParam<Phase> {};

TEST_P(KillHarness, RecoveryHoldsEveryWholeObjectInOrder) {
  const Phase& phase = GetParam();
  const std::string picture = whole_picture();
  auto prepare = [&](const TestMachine& m) {
    if (phase.previous_session) m.write_file("TORVX.GRF", picture);
    m.write_file("keys.txt", phase.keys);
  };
  TestMachine unkilled;
  prepare(unkilled);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(WEXITSTATUS(wait_for(start_torv(unkilled.path()))), 3);
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(unkilled.read_file("TORVT.GRF"), picture);

  std::mt19937 random(14);
  for (int i = 0; i < kills(); ++i) {
    TestMachine m;
    prepare(m);
    const pid_t pid = start_torv(m.path());
    std::this_thread::sleep_for(duration * (random() % 1000) / 900);
    kill(pid, SIGKILL);
    wait_for(pid);
    const std::string left = std::filesystem::exists(m.file("TORVT.GRF")) ? m.read_file("TORVT.GRF") : "";
    EXPECT_TRUE(whole_lines_of(picture, left)) << phase.name << ", kill " << i;
    EXPECT_EQ(m.run(recover), 3) << phase.name << ", kill " << i;
    const std::string recovered = std::filesystem::exists(m.file("TORVT.GRF")) ? m.read_file("TORVT.GRF") : "";
    if (phase.previous_session) {
      EXPECT_EQ(recovered, picture) << phase.name << ", kill " << i;
    } else {
      EXPECT_EQ(recovered, whole_records(left)) << phase.name << ", kill " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, KillHarness,
                         testing::Values(Phase{"writing", "x1{ENTER}{F5}" + figures(objects), false},
                                         Phase{"recovering", recover, true}),
                         [](const testing::TestParamInfo<Phase>& p) { return p.param.name; });

}  // namespace
}  // namespace torv::test
