// Main menu choice 2 on the emulated plotter: the exact bytes each plotter
// family receives (the stream kept as COM1.PLT), the pen-holder prompts of
// HP-GL, both layouts and a second file, ellipses and text lines, and the
// dialog's refusals.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/graph_fixtures.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

const std::string hpgl_start = "\x1b.I255;7;13:\r";
const std::string step_start = std::string("\x01\x50\x26") + "17,48,0,0,13,0,0,1,26\r";
const std::string ready = "\x07\r";
const std::string status = "\x11\x30\r";

// A drawing object with one command string.
std::string drawing(int x, int y, int colour, const std::string& commands, int scale = 4,
                    const std::string& prefix = "") {
  return line("\"D\",0," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(colour) + "," +
              std::to_string(scale) + ",0,1,20,20,1,9,1,0,0") +
         line("\"" + prefix + "\"") + line("\"" + commands + "\"");
}

std::string hpgl_run(const std::string& lines) { return hpgl_start + "VS\r" + lines + ready + "SPPA0,0\rSP\r"; }

// Each line as sent after the exchange before it.
std::string hpgl_lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const auto& l : lines) s += ready + l + "\r";
  return s;
}

TEST(PlotterOutput, HpglAndStepLanguageBytesOfOneObject) {
  const std::string graph = drawing(10, 150, 1, "R10D5BM+5,3L2");
  struct Case {
    const char* settings;
    const char* keys;
    std::string stream;
  } cases[] = {
      {"ANNN1", "x2{ENTER}H{ENTER}G{ENTER}{ENTER}{ESC}",
       hpgl_run(hpgl_lines({"SC0 319 0 199PA 10 49SP 1PRPD10,0,0,-5PU5,-3PD-2,0PU"}))},
      {"ANNN2", "x2{ENTER}H{ENTER}G{ENTER}{ESC}",
       step_start + status + " 280/ 592KF 1H80/0IJ0/-40J40/-24HJ-16/0IJH\r" + status + "F0H3380/2800K\r"},
  };
  for (const Case& c : cases) {
    TestMachine m(Fixture{c.settings});
    m.write_file("G.GRF", graph);
    EXPECT_EQ(m.run(c.keys), 0) << c.settings;
    EXPECT_EQ(m.read_file("COM1.PLT"), c.stream) << c.settings;
    EXPECT_TRUE(std::filesystem::exists(m.file("COM1.PNG")));
    EXPECT_TRUE(std::filesystem::exists(m.file("COM1.SVG")));
  }
}

TEST(PlotterOutput, CommandStringsBecomeTheirLines) {
  struct Case {
    std::string commands;
    std::string prefix;
    std::string line;
  } cases[] = {
      {"BR5D", "", "PRPU5,0PD0,-1PU"},
      {"R", "", "PRPD1,0PU"},
      {"R10BM+3,4", "", "PRPD10,0PU3,-4PU"},
      {"H0", "", "PRPD-0,0PU"},
      {"", "", "PRPU"},
      {"R2", "BR 30", "PRPU30,0PU\r" + ready + "PD2,0PU"},
  };
  for (const Case& c : cases) {
    TestMachine m(Fixture{"ANNN1"});
    m.write_file("G.GRF", drawing(0, 199, 1, c.commands, 4, c.prefix));
    EXPECT_EQ(m.run("x2{ENTER}H{ENTER}G{ENTER}{ENTER}{ESC}"), 0) << c.commands;
    EXPECT_EQ(m.read_file("COM1.PLT"), hpgl_run(hpgl_lines({"SC0 319 0 199PA 0 0SP 1" + c.line})))
        << c.commands;
  }
}

TEST(PlotterOutput, VerticalOutputTurnsTheMovesAndPlacesTheSecondFile) {
  TestMachine m(Fixture{"ANNN1"});
  m.write_file("A.GRF", drawing(0, 0, 1, "RM+5,-3"));
  m.write_file("B.GRF", drawing(0, 0, 1, "R"));
  EXPECT_EQ(m.run("x2{ENTER}V{ENTER}A{ENTER}B{ENTER}10.5{ENTER}{ESC}"), 0);
  const std::string stream = m.read_file("COM1.PLT");
  EXPECT_EQ(stream, hpgl_start + "VS10.5\r" +
                        hpgl_lines({"SC0 399 0 319PA 0 0SP 1PRPD0,1,-3,5PU", "PA 199 0PRPD0,1PU"}) + ready +
                        "SPPA0,0\rSP\r");
}

TEST(PlotterOutput, PenHolderTwoIsAskedForEachNewColour) {
  TestMachine m(Fixture{"ANNN1"});
  m.write_file("G.GRF", drawing(0, 199, 2, "R") + drawing(0, 199, 3, "R") + drawing(0, 199, 2, "R") +
                            drawing(0, 199, 1, "R"));
  EXPECT_EQ(m.run("x2{ENTER}H{ENTER}G{ENTER}{ENTER}{DUMP pen3}{ENTER}{DUMP pen2}{ENTER}{ESC}"), 0);
  EXPECT_EQ(m.read_file("COM1.PLT"),
            hpgl_run(hpgl_lines({"SC0 319 0 199PA 0 0SP 2PRPD1,0PU", "SP;", "PA 0 0SP 2PRPD1,0PU", "SP;",
                                 "PA 0 0SP 2PRPD1,0PU", "PA 0 0SP 1PRPD1,0PU"})));
  EXPECT_NE(m.read_file("pen3.txt").find("Put pen 3 in pen holder 2 and press Enter key when ready"),
            std::string::npos);
  EXPECT_NE(m.read_file("pen2.txt").find("Put pen 2 in pen holder 2 and press Enter key when ready"),
            std::string::npos);
}

TEST(PlotterOutput, DialogRefusals) {
  TestMachine m(Fixture{"ANNN1"});
  m.write_file("G.GRF", drawing(0, 199, 1, "R"));
  m.write_file("EMPTY.GRF", "");
  // X and an empty answer ask again; 39 is too fast for the 7470A.
  EXPECT_EQ(m.run("x2{ENTER}X{ENTER}{ENTER}H{ENTER}NONE{ENTER}G{ENTER}39{ENTER}{DUMP fast}38{ENTER}{ESC}"), 0);
  EXPECT_EQ(m.beeps(), 4);
  EXPECT_NE(m.read_file("COM1.PLT").find("VS38\r"), std::string::npos);
  EXPECT_EQ(m.run("x2{ENTER}H{ENTER}EMPTY{ENTER}{ENTER}{DUMP bad}{ESC}{ESC}"), 0);
  EXPECT_NE(m.read_file("bad.txt").find("Your input graph file has incorrect record"), std::string::npos);
}

TEST(PlotterOutput, NoPlotterReturnsAtOnce) {
  TestMachine m(Fixture{"ANNN0"});
  EXPECT_EQ(m.run("x2{ENTER}{DUMP menu}{ESC}"), 0);
  EXPECT_NE(m.read_file("menu.txt").find("Select an option (1 to 6):"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m.file("COM1.PLT")));
}

}  // namespace
}  // namespace torv::test
