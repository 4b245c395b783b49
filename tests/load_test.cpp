// F4 FILE: objects of another graph file read in batches, copied into the
// temporary graph file and drawn, the last of each batch placed, skipped
// objects dropped, and the file's end or an incorrect record reported.

#include "tools/load.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

const std::string editor = open_editor();

// F4 FILE and the name of the graph file it reads.
std::string read_from(const std::string& name) { return choose_tool(EditorTool::file) + type_answer(name); }

// A rectangle of 20 x 10 at (x, 60) as BOX writes it in this session's
// colours (background 9, palette 0, no font loaded).
std::string box(int x) {
  return line("\"D\",0," + std::to_string(x) + ",60,3,4,0,0,20,10,1,9,0,0,0") + line("\"\"") +
         line("\"R 20D 10L 20U 10\"");
}

std::string boxes(std::initializer_list<int> xs) {
  std::string s;
  for (const int x : xs) s += box(x);
  return s;
}

std::string temp_file(const TestMachine& m) {
  return std::filesystem::exists(m.file("TORVT.GRF")) ? m.read_file("TORVT.GRF") : "";
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LoadGraphFile, ReadThreeOfFiveTwice) {
  TestMachine m;
  m.write_file("IN.GRF", boxes({10, 40, 70, 100, 130}));
  int copied_before_placing = -1;
  std::vector<int> corners;
  m.on_hook("placing", [&](EmulatedPc& pc) {
    copied_before_placing = m.state().run.object_count;
    for (const int x : {10, 40, 130}) corners.push_back(pc.video().pixel(x, 60));
  });
  ASSERT_EQ(m.run(editor + read_from("in") + type_answer("3") + hook("placing") + place_and_write() + dump("counts") +
                  type_answer("3")),
            3);
  // Objects 1 and 2 are copied before object 3 is placed.
  EXPECT_EQ(copied_before_placing, 2);
  // They are drawn under the object being placed; object 5 is not read yet.
  EXPECT_EQ(corners, std::vector<int>({3, 3, 0}));
  const std::string counts = m.read_file("counts.txt");
  EXPECT_TRUE(has(counts, "Input graph file name = IN"));
  EXPECT_TRUE(has(counts, "Enter number of objects to be read:"));
  EXPECT_TRUE(has(counts, "Enter number of objects to be skipped:"));
  // The second batch copies 4 and 5; the file ends before a third.
  EXPECT_EQ(m.row(2).substr(0, 23), "End of input graph file");
  EXPECT_EQ(m.row(3).substr(0, 26), "Input graph file name = IN");
  EXPECT_EQ(m.beeps(), 1);
  EXPECT_EQ(temp_file(m), boxes({10, 40, 70, 100, 130}));
  // The copies are on the picture too.
  EXPECT_EQ(m.state().run.object_count, 5);
}

TEST(LoadGraphFile, EscAfterTheEndClosesTheFileAndReturnsToTheMenu) {
  TestMachine m;
  m.write_file("IN.GRF", boxes({10}));
  ASSERT_EQ(m.run(editor + read_from("IN") + type_answer("1") + place_and_write() + type_answer("") + go_back() +
                  read_from("IN") + go_back()),
            3);
  // Enter at the notice does nothing; Esc leaves it. The file opens again.
  EXPECT_NE(m.row(4).find("Press a function key to select an option."), std::string::npos);
  EXPECT_EQ(temp_file(m), boxes({10}));
}

TEST(LoadGraphFile, SkippedObjectsAreDroppedAndTheNextIsPlaced) {
  struct Case {
    std::string name;
    std::string keys;  // after the file name
    std::string temp;
    bool ended;  // "End of input graph file" is showing
    bool name_line;
  };
  const std::vector<Case> cases = {
      {"skip 2 of 2", "{ENTER}2{ENTER}", "", true, false},
      {"skip 1 of 2, then the second placed", "0{ENTER}1{ENTER}W", boxes({40}), true, true},
      {"skip more than there are", "{ENTER}5{ENTER}", "", true, false},
      {"read 1 places the next at once", "1{ENTER}W", boxes({10}), false, true},
      // A skip count of 0 or nothing asks for the read count again.
      {"skip count 0", "{ENTER}0{ENTER}{ENTER}{ENTER}1{ENTER}W", boxes({10}), false, true},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.write_file("IN.GRF", boxes({10, 40}));
    ASSERT_EQ(m.run(editor + read_from("IN") + c.keys), 3) << c.name;
    EXPECT_EQ(temp_file(m), c.temp) << c.name;
    EXPECT_EQ(m.row(2).substr(0, 23) == "End of input graph file", c.ended) << c.name;
    EXPECT_EQ(m.row(3).substr(0, 26) == "Input graph file name = IN", c.name_line) << c.name;
  }
}

TEST(LoadGraphFile, IncorrectRecordInTheMiddle) {
  TestMachine m;
  const std::string broken = line("\"D\",0,x,60,3,4,0,0,20,10,1,9,0,0,0") + line("\"\"") + line("\"R 20\"");
  m.write_file("BAD.GRF", boxes({10, 40}) + broken + boxes({100}));
  ASSERT_EQ(m.run(editor + read_from("BAD") + type_answer("9") + dump("notice") + type_answer("") + go_back()), 3);
  EXPECT_TRUE(has(m.read_file("notice.txt"), "Your input graph file has incorrect record"));
  EXPECT_EQ(m.beeps(), 1);
  // The objects before it were copied and stay.
  EXPECT_EQ(temp_file(m), boxes({10, 40}));
  EXPECT_NE(m.row(4).find("Press a function key to select an option."), std::string::npos);
}

TEST(LoadGraphFile, EmptyTextLineAfterAnExtraGlyphIsPlacedWhole) {
  TestMachine m;
  m.write_file("TORV.FT4", font_fixture(4));
  // The first line ends in an extra glyph; the second has no characters.
  const std::string ornament = line("\"W\",0,50,20,3,4,0,4,8,32,0,9,0,0,0") + line("\"\x7F\"");
  const std::string empty = line("\"W\",0,50,90,3,4,0,4,0,32,0,9,0,0,0") + line("\"\"");
  m.write_file("IN.GRF", ornament + empty);
  ASSERT_EQ(m.run(editor + read_from("IN") + type_answer("2") + place_and_write() + go_back()), 3) << m.fatal_report();
  EXPECT_EQ(temp_file(m), ornament + empty);
}

TEST(LoadGraphFile, NamePrompt) {
  struct Case {
    std::string name;
    std::string keys;
    int beeps;
    std::string row2;
  };
  const std::vector<Case> cases = {
      {"missing file", "NONE{ENTER}", 1, "graph file not found"},
      {"bad name", "A*B{ENTER}", 1, "Bad file name"},
      {"empty name", "{ENTER}", 0, ""},
  };
  for (const Case& c : cases) {
    TestMachine m;
    ASSERT_EQ(m.run(editor + choose_tool(EditorTool::file) + c.keys), 3) << c.name;
    EXPECT_EQ(m.beeps(), c.beeps) << c.name;
    EXPECT_EQ(m.row(2).substr(0, c.row2.size()), c.row2) << c.name;
    // Asked again, with the answer field cleared.
    EXPECT_EQ(m.row(3), "Enter input graph file name: " + std::string(51, ' ')) << c.name;
  }
}

TEST(LoadGraphFile, TextAndMissingSymbolsArePlacedAsText) {
  TestMachine m;
  m.write_file("TORV.FT1", font_fixture(1));
  const std::string text = line("\"W\",0,50,20,3,4,0,1,15,9,0,9,0,0,0") + line("\"a\x85" "b\"");
  const std::string symbol = line("\"2\",1,80,90,3,8,0,0,12,6,1,9,0,0,0") + line("1,3,4") + line("\"\"") +
                             line("\"GONE      \"");
  m.write_file("IN.GRF", text + symbol);
  // The text line is placed without flipping or painting: F and P do nothing.
  ASSERT_EQ(m.run(editor + read_from("IN") + type_answer("1") + "FP" + place_and_write() + type_answer("1") + place_and_write()), 3);
  EXPECT_EQ(temp_file(m), text + line("\"W\",1,80,90,3,4,0,1,12,6,0,9,0,0,0") + line("1,3,4") + line("\"*\""));
}

// A scale that gives the object no size (k = scale / 4 rounded is 0) is
// refused, before P in the placement dialog could divide by it.
TEST(LoadGraphFile, ScaleThatGivesNoSizeIsAnIncorrectRecord) {
  TestMachine m;
  m.write_file("IN.GRF", line("\"D\",0,100,60,3,1,0,0,20,10,1,9,0,0,0") + line("\"\"") + line("\"R 20D 10L 20U 10\""));
  ASSERT_EQ(m.run(editor + read_from("IN") + type_answer("1") + "P{ALT1}" + place_and_write()), 3) << m.fatal_report();
  EXPECT_EQ(temp_file(m), "");
  EXPECT_EQ(m.row(2).substr(0, 42), "Your input graph file has incorrect record");
}

// The temporary graph file, open for writing, is refused as the input: read
// while its copies are appended, it would never end.
TEST(LoadGraphFile, TheTemporaryGraphFileIsNoInput) {
  TestMachine m;
  m.write_file("TORVX.GRF", box(10));
  ASSERT_EQ(m.run(open_editor() + type_answer("Y") + read_from("TORVT")), 3) << m.fatal_report();
  EXPECT_EQ(m.beeps(), 1);
  EXPECT_EQ(m.row(2).substr(0, 14), "Bad file name ");
  EXPECT_EQ(m.row(3), "Enter input graph file name: " + std::string(51, ' '));
  EXPECT_EQ(temp_file(m), box(10));
}

// A picture of every kind of object, kept under a name and read back whole
// by F4 in the next session, gives the same file byte for byte.
TEST(LoadGraphFile, WholePictureReadBackIsTheSameFile) {
  TestMachine m;
  m.write_file("TORV.FT1", font_fixture(1));
  m.write_file("TORV.FT4", font_fixture(4));
  m.write_file("TORV.SYM", library_with({{{"BAR", 12, 8, {"R12D8L12U8"}}}}));
  const std::string compose =
      "{F6}1{ENTER}Hi \"you\"{ENTER}W4{ENTER}BOX{ENTER}W{ESC}"  // two text lines
      "{F7}1{ENTER}1{ENTER}FP{ALT1}W{ESC}{ESC}"                      // a flipped, painted symbol
      "{F8}D6622RW{ESC}{F8}D622EW{ESC}"                              // a rectangle and an ellipse
      "{F5}D666D22D{ENTER}FW{ESC}";                                  // flipped lines
  ASSERT_EQ(m.run(editor + compose + leave_and_keep("PIC") + main_menu_choice(1) + read_from("PIC") + type_answer("999") +
                  go_back()),
            3)
      << m.fatal_report();
  const std::string picture = m.read_file("PIC.GRF");
  EXPECT_EQ(m.state().run.object_count, 6);
  EXPECT_TRUE(has(picture, line("\"BR 12\"") + line("\"BAR       \"")));
  EXPECT_EQ(temp_file(m), picture);
}

}  // namespace
}  // namespace torv::test
