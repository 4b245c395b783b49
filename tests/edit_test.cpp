// F10 EDIT: the box hit test, and moving and copying objects of the
// temporary graph file.

#include "tools/edit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"
#include "tests/support/torv_process.h"

namespace torv::test {
namespace {

TEST(BoxContains, EdgesIncludedOnePixelFurtherNot) {
  struct Case {
    int scale;
    int px, py;
    bool inside;
  };
  // A box of 30 x 20 at (100, 60).
  const std::vector<Case> cases = {
      {4, 100, 60, true},  {4, 130, 80, true},  {4, 115, 70, true},
      {4, 131, 80, false}, {4, 130, 81, false}, {4, 99, 70, false}, {4, 115, 59, false},
      {8, 160, 100, true}, {8, 161, 100, false}, {8, 160, 101, false},
      {6, 145, 90, true},  {6, 146, 90, false},  // 30 x 6 / 4 = 45 exactly
      {5, 137, 85, true},  {5, 138, 85, false},  // 37.5: the bound is a real number
  };
  for (const Case& c : cases) {
    GraphObject o;
    o.x = 100;
    o.y = 60;
    o.width = 30;
    o.height = 20;
    o.scale = c.scale;
    EXPECT_EQ(box_contains(o, c.px, c.py), c.inside) << c.scale << " (" << c.px << ", " << c.py << ")";
  }
}

TEST(BoxContains, WideObjectsDoNotOverflow) {
  GraphObject o;
  o.x = 0;
  o.y = 0;
  o.width = 32000;  // scale x width is beyond 16 bits
  o.height = 10;
  o.scale = 8;
  EXPECT_TRUE(box_contains(o, 319, 5));
}

// EDIT through the editor the way a person uses it. The picture is a
// previous session's temporary graph file, recovered as the editor starts.
const std::string recover = open_editor() + type_answer("Y");
// EDIT's own keys at the arrow: the object under the tip is moved or copied.
const std::string move_key = "M", copy_key = "C";

// A rectangle of 30 x 20 at (x, y) as BOX writes it in this session's
// colours (background 9, palette 0, no font loaded).
std::string box(int x, int y, int width = 30, int height = 20) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return line("\"D\",0," + std::to_string(x) + "," + std::to_string(y) + ",3,4,0,0," + w + "," + h + ",1,9,0,0,0") +
         line("\"\"") + line("\"R " + w + "D " + h + "L " + w + "U " + h + "\"");
}

// Keys that move the arrow's tip from where EDIT starts it, (164, 104), to
// (x, y): ten pixels a step with the digits, then one with the cursor keys.
std::string arrow_to(int x, int y) {
  std::string keys;
  const int dx = x - 164, dy = y - 104;
  keys += std::string(std::abs(dx) / 10, dx < 0 ? '4' : '6');
  keys += std::string(std::abs(dy) / 10, dy < 0 ? '8' : '2');
  for (int i = 0; i < std::abs(dx) % 10; ++i) keys += dx < 0 ? "{LEFT}" : "{RIGHT}";
  for (int i = 0; i < std::abs(dy) % 10; ++i) keys += dy < 0 ? "{UP}" : "{DOWN}";
  return keys;
}

struct Session {
  int status;
  std::string temp;  // TORVT.GRF when the keys are used up
  bool work_copy;    // TORVX.GRF still there
  int object_count;
};

Session edit(const std::string& picture, const std::string& keys) {
  TestMachine m;
  m.write_file("TORVX.GRF", picture);
  Session s;
  s.status = m.run(recover + choose_tool(EditorTool::edit) + keys);
  s.temp = std::filesystem::exists(m.file("TORVT.GRF")) ? m.read_file("TORVT.GRF") : "";
  s.work_copy = std::filesystem::exists(m.file("TORVX.GRF"));
  s.object_count = m.state().run.object_count;
  return s;
}

TEST(EditTool, MoveTakesTheOlderOfOverlappingObjectsToTheEnd) {
  // (120, 75) lies in both boxes, and so does (135, 85) only in the newer.
  const std::string older = box(100, 60), newer = box(110, 70);
  struct Case {
    int x, y;
    std::string after;
  };
  for (const Case& c : std::vector<Case>{{120, 75, newer + older}, {135, 85, older + newer}, {100, 60, newer + older}}) {
    const Session s = edit(older + newer, arrow_to(c.x, c.y) + move_key + place_and_write());
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.temp, c.after) << c.x << ", " << c.y;
    EXPECT_FALSE(s.work_copy);
    EXPECT_EQ(s.object_count, 2);
  }
}

TEST(EditTool, EdgeOfTheBoxSelectsOnePixelFurtherDoesNot) {
  struct Case {
    int x, y;
    bool hit;
  };
  const std::string other = box(200, 150, 10, 10);
  for (const Case& c : std::vector<Case>{{130, 80, true}, {131, 80, false}, {130, 81, false}, {100, 60, true}}) {
    // A hit moves the box 10 pixels right before it is written back; a miss
    // rewrites the picture as it was.
    const Session s = edit(box(100, 60) + other, arrow_to(c.x, c.y) + "M6W");
    EXPECT_EQ(s.temp, c.hit ? other + box(110, 60) : box(100, 60) + other) << c.x << ", " << c.y;
    EXPECT_FALSE(s.work_copy);
  }
}

TEST(EditTool, ObjectAtScale8IsSelectedInItsDoubledBox) {
  const std::string big = line("\"D\",0,100,60,3,8,0,0,30,20,1,9,0,0,0") + line("\"\"") + line("\"R 30D 20L 30U 20\"");
  const Session s = edit(big + box(10, 10), arrow_to(160, 100) + move_key + place_and_write());
  EXPECT_EQ(s.temp, box(10, 10) + big);
}

TEST(EditTool, CopyIsPlacedTenPixelsRightAndDown) {
  const Session s = edit(box(100, 60) + box(200, 150, 10, 10), arrow_to(115, 70) + copy_key + place_and_write());
  EXPECT_EQ(s.temp, box(100, 60) + box(200, 150, 10, 10) + box(110, 70));
  EXPECT_EQ(s.object_count, 3);
}

TEST(EditTool, CopyMissingEveryObjectChangesNothing) {
  const Session s = edit(box(100, 60), arrow_to(50, 50) + copy_key);
  EXPECT_EQ(s.temp, box(100, 60));
  EXPECT_EQ(s.object_count, 1);
}

TEST(EditTool, MoveThenEscDeletesTheObject) {
  const Session s = edit(box(100, 60) + box(200, 150, 10, 10), arrow_to(115, 70) + "M{ESC}");
  EXPECT_EQ(s.temp, box(200, 150, 10, 10));
  EXPECT_EQ(s.object_count, 1);
  EXPECT_FALSE(s.work_copy);
}

TEST(EditTool, OnlyObjectMovedIsWrittenToANewFile) {
  const Session s = edit(box(100, 60), arrow_to(115, 70) + "M22W");
  EXPECT_EQ(s.temp, box(100, 80));
  EXPECT_FALSE(s.work_copy);
  EXPECT_EQ(s.object_count, 1);
}

TEST(EditTool, OnlyObjectMovedAndDroppedEndsTheTool) {
  TestMachine m;
  m.write_file("TORVX.GRF", box(100, 60));
  EXPECT_EQ(m.run(recover + choose_tool(EditorTool::edit) + arrow_to(115, 70) + move_key + go_back()), 3);
  EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF")));
  EXPECT_FALSE(std::filesystem::exists(m.file("TORVX.GRF")));
  EXPECT_NE(m.row(4).find("Press a function key to select an option."), std::string::npos);
}

TEST(EditTool, TwoDisplaysKeepTheInstructionsOnTheTextDisplay) {
  TestMachine m(Fixture{}, true);
  m.write_file("TORVX.GRF", box(100, 60) + box(200, 150, 10, 10));
  std::vector<std::string> instructions;
  m.on_hook("arrow", [&](EmulatedPc&) { instructions = m.screen(); });
  ASSERT_EQ(m.run(recover + choose_tool(EditorTool::edit) + hook("arrow") + arrow_to(115, 70) + move_key + place_and_write()), 3);
  EXPECT_EQ(instructions.at(2).substr(0, 55), "        Use the numeric keypad to move the arrow on the");
  EXPECT_EQ(instructions.at(5).substr(0, 32), "        M key to move the object");
  EXPECT_EQ(instructions.at(6).substr(0, 32), "        C key to copy the object");
  EXPECT_EQ(m.read_file("TORVT.GRF"), box(200, 150, 10, 10) + box(100, 60));
  // The rewritten picture is on the colour display.
  EXPECT_EQ(m.pc().video().pixel(100, 60), 3);
  EXPECT_EQ(m.pc().video().pixel(200, 150), 3);
}

// A previous session's file declined at the recovery question but read by
// F4 FILE is still there when EDIT needs its name for the work copy.
TEST(EditTool, MoveAfterTheUnrecoveredFileWasReadByFile) {
  TestMachine m;
  m.write_file("TORVX.GRF", box(100, 60));
  ASSERT_EQ(m.run(open_editor() + type_answer("N") + choose_tool(EditorTool::file) + type_answer("TORVX") + type_answer("1") +
                  place_and_write() + go_back() + choose_tool(EditorTool::edit) + arrow_to(115, 70) + move_key + "6" +
                  place_and_write()),
            3)
      << m.fatal_report();
  EXPECT_EQ(m.read_file("TORVT.GRF"), box(110, 60));
  EXPECT_FALSE(std::filesystem::exists(m.file("TORVX.GRF")));
}

TEST(EditTool, EmptyPictureReturnsAtOnce) {
  TestMachine m;
  EXPECT_EQ(m.run(open_editor() + choose_tool(EditorTool::edit)), 3);
  EXPECT_NE(m.row(4).find("Press a function key to select an option."), std::string::npos);
  EXPECT_EQ(m.state().run.current_tool, Tool::none);
}

TEST(EditTool, EscAtTheArrowEndsTheTool) {
  const Session s = edit(box(100, 60), go_back() + choose_tool(EditorTool::edit) + arrow_to(115, 70) + move_key + go_back());
  EXPECT_EQ(s.temp, "");
  EXPECT_EQ(s.object_count, 0);
}

// Nothing is lost: a move is killed (SIGKILL, from outside) at many moments
// while the real program rewrites the temporary graph file, and the next
// start's recovery must find the old picture or the new one, whole.
namespace killed_move {

constexpr int kills = 30;

// The moved object (first in the file) under the arrow's first tip, and
// the others in rows above it, none of them under the tip.
std::string picture(int objects, bool moved) {
  std::string others;
  for (int i = 1; i < objects; ++i) others += box(5 + (i % 20) * 15, 5 + (i / 20) * 15, 10, 10);
  const std::string first = box(155, 100, 10, 10);
  return moved ? others + first : first + others;
}

// A folder holding the previous session's picture, whose run recovers it
// and moves its first object to the end of the file.
void prepare(const TestMachine& m, int objects) {
  m.write_file("TORVX.GRF", picture(objects, false));
  m.write_file("keys.txt", recover + choose_tool(EditorTool::edit) + arrow_to(160, 105) + move_key + place_and_write());
}

// What the next start recovers from the files the killed run left.
std::string recovered(const TestMachine& killed) {
  TestMachine next;
  for (const char* name : {"TORVT.GRF", "TORVX.GRF"})
    if (std::filesystem::exists(killed.file(name))) std::filesystem::copy_file(killed.file(name), next.file(name));
  EXPECT_EQ(next.run(recover), 3);
  return std::filesystem::exists(next.file("TORVT.GRF")) ? next.read_file("TORVT.GRF") : "";
}

TEST(EditTool, KilledMoveLeavesTheOldPictureOrTheNewOneWhole) {
  // Many objects make a long rewrite; the only object moved is written as
  // the first of a new file while the work copy is the whole picture.
  for (const int objects : {20, 1}) {
    // The unkilled run's changes to its folder are the steps the kills fall between.
    TestMachine whole;
    prepare(whole, objects);
    FolderWatch whole_run(whole.path());
    const pid_t whole_pid = start_torv(whole.path());
    whole_run.wait_for_changes(whole_pid, std::numeric_limits<long>::max());
    ASSERT_EQ(WEXITSTATUS(wait_for(whole_pid)), 3);
    ASSERT_EQ(whole.read_file("TORVT.GRF"), picture(objects, true));
    ASSERT_FALSE(std::filesystem::exists(whole.file("TORVX.GRF")));

    for (int i = 1; i <= kills; ++i) {
      TestMachine m;
      prepare(m, objects);
      FolderWatch watch(m.path());
      const pid_t pid = start_torv(m.path());
      watch.wait_for_changes(pid, whole_run.changes() * i / (kills + 1));
      kill(pid, SIGKILL);
      wait_for(pid);
      const std::string found = recovered(m);
      EXPECT_TRUE(found == picture(objects, false) || found == picture(objects, true))
          << objects << " objects, killed at " << i << "/" << kills + 1;
    }
  }
}

}  // namespace killed_move

}  // namespace
}  // namespace torv::test
