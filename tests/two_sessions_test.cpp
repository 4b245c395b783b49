// Two runs of torv in one folder: the one editing holds the folder from
// the start of its session and its temporary graph file, and the other, at
// choice 1 or 3, leaves them alone (nothing renamed, recovered, written or
// deleted) and says so on the main menu's message row. The editing run is
// the real program in a child, stopped (SIGSTOP) at the step where it holds
// them, so the other meets it there; or the program in the test itself,
// with the other run started from its hooks.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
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
      m.write_file("first.keys", f.keys + dump("first") + waiting());
      FolderWatch watch(m.path());
      const pid_t first = start_torv(m.path(), {std::nullopt, "", {"--keys", "first.keys", "--program-dir", "."}});
      // Its dump, written after its last key, says it is waiting at the
      // keyboard with its files as they will stand; its picture file comes
      // after the text, which is then complete.
      ASSERT_TRUE(watch.wait_until(first, [&] { return std::filesystem::exists(m.file("first.png")); })) << name;
      kill(first, SIGSTOP);
      int stopped = 0;
      ASSERT_EQ(waitpid(first, &stopped, WUNTRACED), first) << name;
      ASSERT_TRUE(WIFSTOPPED(stopped)) << name;
      const std::string temp = file_or_none(m, "TORVT.GRF");
      ASSERT_TRUE(temp != "(none)" && temp.ends_with('\n')) << name << ": " << temp;
      if (!f.temp.empty()) {
        EXPECT_EQ(temp, f.temp) << name;
      }
      ASSERT_EQ(file_or_none(m, "TORVX.GRF"), f.work_copy) << name;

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

// A box drawn and written in the editor's menu, then the editor left with
// the picture kept as name.
std::string keep_a_box(const std::string& name) {
  return choose_tool(EditorTool::box) + "4444D66DR" + place_and_write() + go_back() + leave_and_keep(name);
}

// What keep_a_box writes in a folder no other torv works in.
std::string box_kept_alone() {
  TestMachine alone;
  EXPECT_EQ(alone.run(open_editor() + keep_a_box("ALONE") + go_back()), 0);
  return alone.read_file("ALONE.GRF");
}

int run_second(const TestMachine& m, const std::string& keys) {
  m.write_file("second.keys", keys);
  return wait_for(start_torv(m.path(), {std::nullopt, "", {"--keys", "second.keys", "--program-dir", "."}}));
}

bool ended_itself(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Before the first has written anything, the second is refused at its
// start, not at its first W; and the folder is free again once the first
// has been killed.
TEST(TwoSessions, TheSecondIsRefusedAtItsStartWhileTheFirstHasDrawnNothing) {
  const std::string previous = box(155, 100);
  struct First {
    std::string name;
    std::string previous;  // TORVX.GRF at its start
    std::string shown;     // on its screen while it waits
  };
  const First firsts[] = {
      {"in the editor's menu", "", "Press a function key to select an option."},
      {"at the recovery question", previous, "Do you want to recover"},
  };
  const std::string kept = box_kept_alone();
  for (const First& f : firsts) {
    for (const char* second : {"x1{ENTER}", "x3{ENTER}"}) {
      const std::string name = f.name + ", then " + second;
      TestMachine m(Fixture{"ANNN1"});
      if (!f.previous.empty()) m.write_file("TORVX.GRF", f.previous);
      m.write_file("first.keys", open_editor() + dump("first") + waiting());
      FolderWatch watch(m.path());
      const pid_t first = start_torv(m.path(), {std::nullopt, "", {"--keys", "first.keys", "--program-dir", "."}});
      ASSERT_TRUE(watch.wait_until(first, [&] {
        return std::filesystem::exists(m.file("first.png")) && rows_of(m.read_file("first.txt")).size() == 25;
      })) << name;
      kill(first, SIGSTOP);
      EXPECT_NE(m.read_file("first.txt").find(f.shown), std::string::npos) << name;

      EXPECT_TRUE(ended_itself(run_second(m, std::string(second) + dump("second") + go_back()))) << name;
      const std::vector<std::string> rows = rows_of(m.read_file("second.txt"));
      EXPECT_EQ(rows.at(1).substr(0, std::string(in_use).size()), in_use) << name;
      EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF"))) << name;
      EXPECT_EQ(file_or_none(m, "TORVX.GRF"), f.previous.empty() ? "(none)" : f.previous) << name;

      kill(first, SIGKILL);
      wait_for(first);
      std::filesystem::remove(m.file("TORVX.GRF"));
      EXPECT_TRUE(ended_itself(run_second(m, open_editor() + keep_a_box("SECOND") + go_back()))) << name;
      EXPECT_EQ(file_or_none(m, "SECOND.GRF"), kept) << name;
    }
  }
}

// However the first's session ends, the folder is free for another torv
// once the first is back at its main menu.
TEST(TwoSessions, TheFolderIsFreeOnceTheFirstIsBackAtItsMainMenu) {
  struct First {
    std::string name;
    std::string previous;  // TORVX.GRF at its start
    std::string keys;      // from its hook "session" to its hook "menu"
  };
  const First firsts[] = {
      {"left with nothing drawn", "", open_editor() + hook("session") + go_back()},
      {"left with its picture kept", "", open_editor() + hook("session") + keep_a_box("FIRST")},
      {"left at the recovery question", box(155, 100), open_editor() + hook("session") + go_back()},
      {"digitizing cancelled", "", past_title() + main_menu_choice(3) + hook("session") + "{ENTER}" + go_back()},
  };
  const std::string kept = box_kept_alone();
  for (const First& f : firsts) {
    TestMachine m(Fixture{"ANNN1"});
    m.write_file("POINTS.TXT", "2000,1500,1\n");
    m.setup.digitizer = m.file("POINTS.TXT");
    if (!f.previous.empty()) m.write_file("TORVX.GRF", f.previous);
    std::string refused;
    int after = -1;
    m.on_hook("session", [&](EmulatedPc&) {
      std::ignore = run_second(m, open_editor() + dump("second") + go_back());
      refused = rows_of(m.read_file("second.txt")).at(1);
    });
    m.on_hook("menu", [&](EmulatedPc&) {
      std::filesystem::remove(m.file("TORVX.GRF"));
      after = run_second(m, open_editor() + keep_a_box("SECOND") + go_back());
    });
    EXPECT_EQ(m.run(f.keys + hook("menu") + go_back()), 0) << f.name;
    EXPECT_EQ(refused.substr(0, std::string(in_use).size()), in_use) << f.name;
    EXPECT_TRUE(ended_itself(after)) << f.name;
    EXPECT_EQ(file_or_none(m, "SECOND.GRF"), kept) << f.name;
  }
}

}  // namespace
}  // namespace torv::test
