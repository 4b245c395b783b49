// The temporary graph file over sessions: the recovery offer at the first
// "Create a graph file" of a run, its answers, and leaving the editor with
// the erase-or-rename dialog, typed as a person would.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

// The fixtures are exact file text, since the tests compare whole files byte for byte.
const std::string first = line("\"D\",0,10,10,3,4,0,0,15,6,1,9,0,0,0") + line("\"\"") + line("\"R10F5D\"");
const std::string second = line("\"E\",0,50,50,2,4,0,0,30,20,0,9,0,0,0");
const std::string third = line("\"D\",1,100,60,3,4,0,0,30,20,1,9,0,0,0") + line("1,5,5") + line("\"\"") +
                          line("\"R 30D 20L 30U 20\"");
const std::string three_objects = first + second + third;

// Key strings that bring a run to a known place: the editor just chosen, and the same with the
// recovery question answered by Y.
const std::string editor = open_editor();
const std::string recovered = open_editor() + type_answer("Y");
constexpr const char* question = "Do you want to recover from your previous session (Y or N)? ";

bool exists(const TestMachine& m, const char* name) { return std::filesystem::exists(m.file(name)); }

TEST(Session, WithoutLeftOverFilesTheEditorStartsAtOnce) {
  TestMachine m;
  // The first go_back leaves the editor, the second the main menu, and the run ends with 0. Runs
  // whose keys stop inside the program give 3 in the tests below.
  EXPECT_EQ(m.run(editor + dump("menu") + go_back() + go_back()), 0);
  const std::string menu = m.read_file("menu.txt");
  EXPECT_NE(menu.find("Press a function key to select an option."), std::string::npos);
  EXPECT_EQ(menu.find("recover"), std::string::npos);
  EXPECT_EQ(m.beeps(), 0);
  // A session without an object leaves neither file behind, so the next run has nothing to offer.
  EXPECT_FALSE(exists(m, "TORVT.GRF"));
  EXPECT_FALSE(exists(m, "TORVX.GRF"));
}

TEST(Session, ALeftOverFileIsKeptAndItsRecoveryOffered) {
  TestMachine m;
  m.write_file("TORVT.GRF", three_objects);
  // The keys end at the question, so the checks see the files before any answer. The old file has
  // already been moved to TORVX.GRF, out of the way of a new TORVT.GRF.
  EXPECT_EQ(m.run(editor), 3);
  EXPECT_EQ(m.row(3), question + std::string(80 - std::string(question).size(), ' '));
  EXPECT_FALSE(exists(m, "TORVT.GRF"));
  EXPECT_EQ(m.read_file("TORVX.GRF"), three_objects);
}

TEST(Session, YesRecoversEveryObjectIntoANewTemporaryFile) {
  TestMachine m;
  m.write_file("TORVT.GRF", three_objects);
  EXPECT_EQ(m.run(recovered), 3);
  // The objects are written anew, yet the text must equal the old file exactly. TORVX.GRF goes
  // once they are all in the new one.
  EXPECT_EQ(m.read_file("TORVT.GRF"), three_objects);
  EXPECT_FALSE(exists(m, "TORVX.GRF"));
  EXPECT_EQ(m.state().run.object_count, 3);
  // The blank after the 3 is part of the check, so a count such as 30 would not pass.
  EXPECT_EQ(m.row(25).substr(61, 17), "Object count = 3 ");
  // The picture is drawn while it is rebuilt, and kept for the tools.
  EXPECT_EQ(m.state().screen.saved_screen.size(), 16004u);
}

TEST(Session, RecoveryStopsSilentlyAtATruncatedRecord) {
  TestMachine m;
  // The third header announces 2 lines but only one follows before the file ends.
  m.write_file("TORVT.GRF", first + second + line("\"D\",2,100,60,3,4,0,0,30,20,1,9,0,0,0") + line("1,5,5"));
  EXPECT_EQ(m.run(recovered), 3);
  // Nothing of the broken third object may reach the new file, not even its header. The old file
  // is removed all the same, so its remainder is not offered again.
  EXPECT_EQ(m.read_file("TORVT.GRF"), first + second);
  EXPECT_FALSE(exists(m, "TORVX.GRF"));
  EXPECT_EQ(m.row(2), std::string(80, ' '));
  EXPECT_EQ(m.beeps(), 0);
}

TEST(Session, DecliningKeepsThePreviousFileForTheNextRun) {
  TestMachine m;
  m.write_file("TORVT.GRF", three_objects);
  // No object written: Esc leaves at once; a second choice 1 asks nothing.
  EXPECT_EQ(m.run(editor + type_answer("N") + go_back() + main_menu_choice(1) + dump("again") + go_back() + go_back()), 0);
  EXPECT_EQ(m.read_file("again.txt").find("recover"), std::string::npos);
  // TORVX.GRF alone is enough to bring the question back: the second run below starts in the same
  // folder, with no TORVT.GRF, and asks again.
  EXPECT_EQ(m.read_file("TORVX.GRF"), three_objects);
  EXPECT_FALSE(exists(m, "TORVT.GRF"));
  EXPECT_EQ(m.run(editor), 3);
  EXPECT_EQ(m.row(3).substr(0, 60), std::string(question).substr(0, 60));
}

TEST(Session, EscAtTheQuestionGoesBackToTheMainMenuAndIsNotAskedAgain) {
  TestMachine m;
  m.write_file("TORVT.GRF", three_objects);
  EXPECT_EQ(m.run(editor + go_back() + dump("main") + main_menu_choice(1) + dump("menu") + go_back() + go_back()), 0);
  EXPECT_NE(m.read_file("main.txt").find("Select an option (1 to 6):"), std::string::npos);
  EXPECT_NE(m.read_file("menu.txt").find("Press a function key"), std::string::npos);
  // Esc counts as no answer to the recovery, so the old objects stay on the drive for a later run.
  EXPECT_EQ(m.read_file("TORVX.GRF"), three_objects);
}

// Leaving the editor after three recovered objects.
struct LeaveCase {
  std::string keys;  // after Esc in the editor's menu
  const char* kept;  // the file holding the objects afterwards, "" for none
};

TEST(Session, LeavingErasesOrRenamesTheTemporaryFile) {
  // An empty answer erases the file. The last two cases differ only in letter case and must give
  // the same file name.
  const LeaveCase cases[] = {
      {type_answer(""), ""},
      {type_answer("PLAN"), "PLAN.GRF"},
      {type_answer("plan"), "PLAN.GRF"},
  };
  for (const LeaveCase& c : cases) {
    TestMachine m;
    m.write_file("TORVT.GRF", three_objects);
    EXPECT_EQ(m.run(recovered + go_back() + dump("dialog") + c.keys + dump("main") + go_back()), 0) << c.keys;
    const std::string dialog = m.read_file("dialog.txt");
    // A dumped row is 80 characters and a line feed, so row r starts at (r - 1) * 81; 2 * 81 is
    // the start of row 3.
    EXPECT_EQ(dialog.substr(2 * 81, 62), "Either press the Enter key to erase your temporary graph file,");
    EXPECT_EQ(dialog.substr(3 * 81, 34), "or enter a file name to rename it:");
    EXPECT_NE(m.read_file("main.txt").find("Select an option"), std::string::npos) << c.keys;
    EXPECT_FALSE(exists(m, "TORVT.GRF")) << c.keys;
    // After an erase there is no file to compare; the check above that TORVT.GRF is gone covers
    // that case.
    if (*c.kept) {
      EXPECT_EQ(m.read_file(c.kept), three_objects) << c.keys;
    }
  }
}

TEST(Session, ATakenNameIsReplacedOnlyOnYes) {
  for (const char* answer : {"Y", "N", "{ESC}"}) {
    TestMachine m;
    m.write_file("TORVT.GRF", three_objects);
    m.write_file("PLAN.GRF", second);
    const bool yes = answer == std::string("Y");
    const std::string typed = answer == std::string("{ESC}") ? go_back() : type_answer(answer);
    // After Y the program is at the main menu, and one more Esc ends it with 0. After N or Esc the
    // dialog is still waiting when the keys run out, which gives 3.
    const std::string after = yes ? dump("main") + go_back() : dump("again");
    EXPECT_EQ(m.run(recovered + leave_and_keep("PLAN") + dump("ask") + typed + after), yes ? 0 : 3) << answer;
    EXPECT_EQ(m.read_file("ask.txt").substr(6 * 81, 57), "File already exists, do you want to replace it (Y or N): ");
    // The one beep comes with the question itself, whichever answer follows.
    EXPECT_EQ(m.beeps(), 1);
    if (yes) {
      EXPECT_EQ(m.read_file("PLAN.GRF"), three_objects);
      EXPECT_FALSE(exists(m, "TORVT.GRF"));
    } else {
      // The name is wiped and asked for again; both files stay.
      EXPECT_EQ(m.row(4).substr(35, 8), std::string(8, ' ')) << answer;
      EXPECT_EQ(m.read_file("PLAN.GRF"), second);
      EXPECT_EQ(m.read_file("TORVT.GRF"), three_objects);
    }
  }
}

TEST(Session, ABadNameIsRefusedAndEscGoesBackToTheEditorWithTheFileReopened) {
  TestMachine m;
  m.write_file("TORVT.GRF", three_objects);
  // The bad name closed the files; Esc reopens TORVT.GRF to append, so a
  // line drawn then comes after the three objects.
  EXPECT_EQ(m.run(recovered + leave_and_keep("A?B") + dump("bad") + go_back() + dump("menu") +
                  choose_tool(EditorTool::lines) + pick() + move_to(first_tip, {174, 104}) + pick() + finish_figure() +
                  place_and_write() + go_back() + leave_and_keep("PLAN") + go_back()),
            0);
  EXPECT_EQ(m.read_file("bad.txt").substr(81, 13), "Bad file name");
  EXPECT_EQ(m.beeps(), 1);
  // The count must survive the closing and reopening of the file, not start again from 0.
  EXPECT_NE(m.read_file("menu.txt").find("Object count = 3 "), std::string::npos);
  // The line runs from (164, 104) to (174, 104), hence the width 10 and "R10". Had the file been
  // reopened for output instead of append, the three objects before it would be lost.
  EXPECT_EQ(m.read_file("PLAN.GRF"),
            three_objects + line("\"D\",0,164,104,3,4,0,0,10,0,1,9,0,0,0") + line("\"\"") + line("\"R10\""));
}

TEST(Session, TheTemporaryFilesOwnNamesAreRefused) {
  // The second name is in small letters to show that the comparison ignores case.
  for (const std::string name : {"TORVT", "torvx"}) {
    TestMachine m;
    m.write_file("TORVT.GRF", three_objects);
    EXPECT_EQ(m.run(recovered + leave_and_keep(name) + dump("again")), 3) << name;
    EXPECT_EQ(m.beeps(), 1) << name;
    EXPECT_EQ(m.row(4).substr(0, 44), "or enter a file name to rename it:          ") << name;
    EXPECT_EQ(m.read_file("TORVT.GRF"), three_objects) << name;
    // A graph renamed to TORVX.GRF would be taken for a left-over session at the next start, so
    // the refusal must come before any renaming.
    EXPECT_FALSE(exists(m, "TORVX.GRF")) << name;
  }
}

}  // namespace
}  // namespace torv::test
