// Two runs of torv in one folder: the one editing holds its temporary graph
// file, and the other, at choice 1 or 3, leaves it alone (nothing renamed,
// recovered, written or deleted) and says so on the main menu's message
// row. The editing run is the real program in a child, stopped (SIGSTOP)
// at the step where it holds the file, so the other meets it there.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/graph_fixtures.h"
#include "tests/support/pointer_keys.h"
#include "tests/support/test_machine.h"
#include "tests/support/torv_process.h"

namespace torv::test {
namespace {

constexpr const char* in_use = "Another torv is editing a picture in this folder; try again when it has ended";

std::string box(int x, int y) {
  return line("\"D\",0," + std::to_string(x) + "," + std::to_string(y) + ",3,4,0,0,10,10,1,9,0,0,0") + line("\"\"") +
         line("\"R 10D 10L 10U 10\"");
}

// Long enough a wait at the keyboard for the test to stop the child there.
std::string waiting() {
  std::string keys;
  for (int i = 0; i < 5000; ++i) keys += "{IDLE 100000}";
  return keys;
}

std::string file_or_none(const TestMachine& m, const std::string& name) {
  return std::filesystem::exists(m.file(name)) ? m.read_file(name) : "(none)";
}

TEST(TwoSessions, TheSecondLeavesTheFirstSessionsFilesAlone) {
  const std::string moved = box(155, 100), other = box(20, 20);
  struct First {
    std::string name;
    std::string previous;  // TORVX.GRF at its start
    std::string keys;
    std::string temp, work_copy;  // TORVT.GRF and TORVX.GRF while it waits
  };
  const First firsts[] = {
      {"drawing", "", "x1{ENTER}{F8}4444D66DRW{ESC}", "", "(none)"},
      {"in EDIT's placement", moved + other,
       "x1{ENTER}Y{ENTER}{F10}" + pointer_keys(first_tip_x, first_tip_y, 160, 105) + "M", other, moved + other},
  };
  for (const First& f : firsts) {
    for (const char* second : {"x1{ENTER}", "x3{ENTER}"}) {
      const std::string name = f.name + ", then " + second;
      TestMachine m(Fixture{"ANNN1"});
      if (!f.previous.empty()) m.write_file("TORVX.GRF", f.previous);
      m.write_file("first.keys", f.keys + waiting());
      FolderWatch watch(m.path());
      const pid_t first = start_torv(m.path(), {std::nullopt, "", {"--keys", "first.keys", "--program-dir", "."}});
      // The first holds its file once it is written as it will stand.
      std::string temp;
      ASSERT_TRUE(watch.wait_until(first, [&] {
        temp = file_or_none(m, "TORVT.GRF");
        return temp != "(none)" && temp.size() >= f.temp.size() && temp.back() == '\n' &&
               (f.temp.empty() || temp == f.temp) && file_or_none(m, "TORVX.GRF") == f.work_copy;
      })) << name;
      kill(first, SIGSTOP);

      m.write_file("second.keys", std::string(second) + "{DUMP second}{ESC}");
      const int status = wait_for(start_torv(m.path(), {std::nullopt, "", {"--keys", "second.keys", "--program-dir", "."}}));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
      const std::vector<std::string> rows = rows_of(m.read_file("second.txt"));
      EXPECT_EQ(rows.at(1).substr(0, std::string(in_use).size()), in_use) << name;
      EXPECT_EQ(file_or_none(m, "TORVT.GRF"), temp) << name;
      EXPECT_EQ(file_or_none(m, "TORVX.GRF"), f.work_copy) << name;

      kill(first, SIGKILL);
      wait_for(first);
    }
  }
}

}  // namespace
}  // namespace torv::test
