// Main menu choice 3 on the emulated plotter with a file of digitized
// points: the conversion of both families' replies, undo, moves that
// collapse, W writing the figure and the editor that follows, Esc, and a
// plotter without points to give.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/graph_fixtures.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

// The header line and strings of the first record of TORVT.GRF.
std::string written(const TestMachine& m) { return m.read_file("TORVT.GRF"); }

TEST(Digitizing, HpglRepliesBecomeScreenPoints) {
  TestMachine m(Fixture{"ANNN1"});
  // (62, 160) as a move although its pen is down, then a draw to the top
  // row (Y beyond the screen) and a move that the next move replaces.
  m.write_file("POINTS.TXT", "2000,1500,1\n640,7600,1\n0,0,0\n3200,3800,0\n3200,0,1\n");
  m.setup.digitizer = m.file("POINTS.TXT");
  EXPECT_EQ(m.run("x3{ENTER}{ENTER}eEEEEw{DUMP editor}"), 3);
  const std::string record = written(m);
  // Points (62,160) (20,0), a move to (0,199) replaced by one to (100,99),
  // and a draw to (100,199): corner (20,0), box 80 x 199.
  EXPECT_EQ(record.substr(0, record.find("\r\n")), "\"D\",0,20,0,3,4,0,0,80,199,1,9,0,0,0");
  EXPECT_NE(record.find("\"BM+42,160M-42,-160BM+80,99D100\""), std::string::npos) << record;
  EXPECT_NE(m.read_file("editor.txt").find("Press a function key to select an option."), std::string::npos);
  EXPECT_EQ(m.read_file("COM1.PLT"), "\x1b.I255;7;13:\rSC0,319,0,199\rDP;\rOD;\rDP;\rOD;\rDP;\rOD;\rDP;\rOD;\rDP;\rOD;\rDP;\rDC;\r");
}

TEST(Digitizing, StepRepliesAndUndo) {
  TestMachine m(Fixture{"ANNN2"});
  m.write_file("POINTS.TXT", "1000,800\n1700,800\n2400,800\n");
  m.setup.digitizer = m.file("POINTS.TXT");
  // U right after the first point does nothing; the third point is undone.
  EXPECT_EQ(m.run("x3{ENTER}{ENTER}MuDDUW"), 3);
  const std::string record = written(m);
  EXPECT_EQ(record.substr(0, record.find("\r\n")), "\"D\",0,100,124,3,4,0,0,100,0,1,9,0,0,0");
  EXPECT_NE(record.find("\"R100\""), std::string::npos) << record;
}

TEST(Digitizing, EscAndWritingNothingGoBackToTheMainMenu) {
  for (const char* keys : {"x3{ENTER}{ENTER}E{ESC}{DUMP menu}{ESC}", "x3{ENTER}{ENTER}W{DUMP menu}{ESC}"}) {
    TestMachine m(Fixture{"ANNN1"});
    m.write_file("POINTS.TXT", "2000,1500,1\n");
    m.setup.digitizer = m.file("POINTS.TXT");
    EXPECT_EQ(m.run(keys), 0) << keys;
    EXPECT_NE(m.read_file("menu.txt").find("Select an option (1 to 6):"), std::string::npos) << keys;
    EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF"))) << keys;
    EXPECT_EQ(m.read_file("COM1.PLT").substr(m.read_file("COM1.PLT").size() - 4), "DC;\r") << keys;
  }
}

TEST(Digitizing, EscAtTheInstructionsCancelsAtTheNextTest) {
  // HP-GL at once; the step language only at the next W, M or D.
  for (const char* settings : {"ANNN1", "ANNN2"}) {
    TestMachine m(Fixture{settings});
    m.write_file("POINTS.TXT", "2000,1500,1\n");
    m.setup.digitizer = m.file("POINTS.TXT");
    const std::string keys = std::string("x3{ENTER}{ESC}") + (settings[4] == '2' ? "UM" : "") + "{DUMP menu}{ESC}";
    EXPECT_EQ(m.run(keys), 0) << settings;
    EXPECT_NE(m.read_file("menu.txt").find("Select an option (1 to 6):"), std::string::npos) << settings;
    EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF"))) << settings;
  }
}

// No file, or one that gives no points (a line that is none, a FIFO that
// would hold the program, a folder): the same message, and the main menu.
TEST(Digitizing, WithoutPointsToDigitizeTheRunEndsWithAMessage) {
  struct Case {
    const char* name;
    void (*plant)(const TestMachine& m);
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"a bad line", [](const TestMachine& m) { m.write_file("POINTS.TXT", "2000,1500,1\ngarbage\n"); }},
      {"a FIFO", [](const TestMachine& m) { ASSERT_EQ(mkfifo(m.file("POINTS.TXT").c_str(), 0600), 0); }},
      {"a folder", [](const TestMachine& m) { std::filesystem::create_directory(m.file("POINTS.TXT")); }},
  };
  for (const Case& c : cases) {
    for (const char* settings : {"ANNN1", "ANNN2"}) {
      TestMachine m(Fixture{settings});
      if (c.plant) {
        c.plant(m);
        m.setup.digitizer = m.file("POINTS.TXT");
      }
      EXPECT_EQ(m.run("x3{ENTER}{ENTER}EM{DUMP message}{ESC}{DUMP menu}{ESC}"), 0) << c.name << m.fatal_report();
      EXPECT_NE(m.read_file("message.txt").find("--digitizer FILE"), std::string::npos) << c.name << settings;
      EXPECT_NE(m.read_file("menu.txt").find("Select an option (1 to 6):"), std::string::npos) << c.name;
      EXPECT_EQ(m.beeps(), 1) << c.name << settings;
      EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF"))) << c.name;
    }
  }
}

TEST(Digitizing, NoPlotterLeavesTheMenuAsItIs) {
  TestMachine m(Fixture{"ANNN0"});
  EXPECT_EQ(m.run("x3{ENTER}{DUMP menu}{ESC}"), 0);
  EXPECT_NE(m.read_file("menu.txt").find("Select an option (1 to 6):"), std::string::npos);
}

}  // namespace
}  // namespace torv::test

namespace torv::test {
namespace {

TEST(Digitizing, PlotterNumbersBeyondSixteenBitsAreHeld) {
  TestMachine m(Fixture{"ANNN1"});
  m.write_file("POINTS.TXT", "99999,-99999,1\n0,7600,1\n");
  m.setup.digitizer = m.file("POINTS.TXT");
  EXPECT_EQ(m.run("x3{ENTER}{ENTER}EEW"), 3);
  // x = 32767 / 32 held to 319; y = 199 + 32768 / 38, below the screen.
  const std::string record = m.read_file("TORVT.GRF");
  EXPECT_EQ(record.substr(0, record.find("\r\n")), "\"D\",0,0,0,3,4,0,0,319,1061,1,9,0,0,0");
}

}  // namespace
}  // namespace torv::test
