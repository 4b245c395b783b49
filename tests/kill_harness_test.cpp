// Crash survival: the real program runs a scripted editor session in a
// child and is killed (SIGKILL) at random steps of its writing, while it
// writes objects and while it recovers a previous session. After every
// kill the next start's recovery holds every whole object left, in the
// order written (a record cut short by the kill is dropped), and every
// object of the previous session that it was recovering. The test run
// kills a dozen times in each phase; TORV_KILLS=n (scripts/kill_harness.sh)
// kills n times in each.
//
// What a power loss leaves is harder than a kill: the last record cut at
// any byte, or followed by NUL bytes where the disk had no data yet. Every
// cut point of the last records (of all of them with TORV_KILLS) is
// recovered to exactly the whole objects before it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <limits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"
#include "tests/support/torv_process.h"

namespace torv::test {
namespace {

constexpr int objects = 30;
const std::string recover = open_editor() + type_answer("Y");
const std::string lines_tool = open_editor() + choose_tool(EditorTool::lines);

// LINES figures, each a line of its own length, every one written with W.
std::string figures(int count) {
  std::string keys;
  for (int k = 1; k <= count; ++k) keys += written_line(k % 20 + 1);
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
std::string whole_picture(int count = objects) {
  TestMachine m;
  EXPECT_EQ(m.run(lines_tool + figures(count)), 3);
  return m.read_file("TORVT.GRF");
}

// A kill may cut the last record short, but only between lines: what is
// left is the start of the picture up to a line end.
bool whole_lines_of(const std::string& picture, const std::string& file) {
  return picture.compare(0, file.size(), file) == 0 && (file.empty() || file.back() == '\n');
}

// Where each record of a file ends (three lines each here), one past its
// last line end.
std::vector<size_t> record_ends(const std::string& file) {
  std::vector<size_t> ends;
  size_t lines = 0;
  for (size_t i = 0; i < file.size(); ++i)
    if (file[i] == '\n' && ++lines % 3 == 0) ends.push_back(i + 1);
  return ends;
}

// The file's whole records: what recovery keeps.
std::string whole_records(const std::string& file) {
  const std::vector<size_t> ends = record_ends(file);
  return file.substr(0, ends.empty() ? 0 : ends.back());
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
  // The unkilled run's changes to its folder are the steps a kill falls between.
  TestMachine unkilled;
  prepare(unkilled);
  FolderWatch whole_run(unkilled.path());
  const pid_t unkilled_pid = start_torv(unkilled.path());
  whole_run.wait_for_changes(unkilled_pid, std::numeric_limits<long>::max());
  ASSERT_EQ(WEXITSTATUS(wait_for(unkilled_pid)), 3);
  ASSERT_EQ(unkilled.read_file("TORVT.GRF"), picture);

  std::mt19937 random(14);
  for (int i = 0; i < kills(); ++i) {
    TestMachine m;
    prepare(m);
    FolderWatch watch(m.path());
    const pid_t pid = start_torv(m.path());
    watch.wait_for_changes(pid, long(random() % (whole_run.changes() + 1)));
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

// A record is whole once its last string has its closing quote, the line
// end may be missing; followed by NUL bytes, its line must have ended.
// Each recovered object is synced to the disk: a short picture keeps the
// hundreds of recoveries quick, all of it cut with TORV_KILLS.
TEST(KillHarness, EveryCutOfTheLastRecordsRecoversTheWholeObjectsBefore) {
  const bool at_length = std::getenv("TORV_KILLS") != nullptr;
  const std::string picture = whole_picture(at_length ? objects : 4);
  const std::vector<size_t> ends = record_ends(picture);
  const size_t first_cut = at_length ? 0 : ends[ends.size() - 4];
  struct Tail {
    std::string bytes;
    size_t whole_from_end;  // the record is whole from this many bytes before its end
  };
  for (const Tail& tail : {Tail{"", 2}, Tail{std::string(700, '\0'), 1}}) {
    for (size_t cut = first_cut; cut <= picture.size(); ++cut) {
      size_t kept = 0;
      for (size_t end : ends)
        if (cut + tail.whole_from_end >= end) kept = end;
      TestMachine m;
      m.write_file("TORVX.GRF", picture.substr(0, cut) + tail.bytes);
      ASSERT_EQ(m.run(recover), 3) << "cut at " << cut << m.fatal_report();
      const std::string recovered = std::filesystem::exists(m.file("TORVT.GRF")) ? m.read_file("TORVT.GRF") : "";
      ASSERT_EQ(recovered, picture.substr(0, kept)) << "cut at " << cut << ", " << tail.bytes.size() << " NUL bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, KillHarness,
                         testing::Values(Phase{"writing", lines_tool + figures(objects), false},
                                         Phase{"recovering", recover, true}),
                         [](const testing::TestParamInfo<Phase>& p) { return p.param.name; });

}  // namespace
}  // namespace torv::test
