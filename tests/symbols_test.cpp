// F7 SYMBOLS: the group and symbol prompts, the symbol list, and symbols
// placed from the library, driven through the editor the way a person
// types, with the temporary graph file checked byte for byte.

#include "tools/symbols.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

const std::string enter_editor = open_editor();
const std::string symbols = choose_tool(EditorTool::symbols);

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// Group 1: a box of 20 x 10 drawn over three records, and a dot; group 2
// one symbol of its own.
std::vector<std::vector<FixtureSymbol>> groups() {
  return {{{"TRIPLE", 20, 10, {"R20", "D10", "L20U10"}}, {"DOT", 1, 1, {"R0"}}},
          {{"OTHER", 4, 4, {"R4D4"}}}};
}

TEST(SymbolList, EntriesAreSixteenCharactersWithTheNumberRightAligned) {
  SymbolDirectory d;
  for (int i = 1; i <= 12; ++i) d.dir_name.push_back(padded("SYM" + std::to_string(i), 10));
  d.count = 12;
  EXPECT_EQ(symbol_list_entry(d, 0), " 1. SYM1        ");
  EXPECT_EQ(symbol_list_entry(d, 8), " 9. SYM9        ");
  EXPECT_EQ(symbol_list_entry(d, 9), "10. SYM10       ");
  EXPECT_EQ(symbol_list_entry(d, 11).size(), 16u);
}

TEST(SymbolsTool, SymbolOfThreeRecordsIsPlacedAtDoubleSize) {
  TestMachine m;
  m.write_file("TORV.SYM", library_with(groups()));
  ASSERT_EQ(m.run(enter_editor + symbols + type_answers({"1", "1"}) + place_and_write() + dump("list")), 3) << m.fatal_report();
  EXPECT_EQ(m.read_file("TORVT.GRF"), line("\"1\",0,100,60,3,8,0,0,20,10,3,9,0,0,0") + line("\"\"") +
                                          line("\"TRIPLE    \""));
  const GraphObject& o = m.state().object;
  ASSERT_EQ(o.last_string, 3);
  EXPECT_EQ(o.strings[1], padded("R20", 128));
  EXPECT_EQ(o.strings[3], padded("L20U10", 128));
  // Drawn twice as large: the box's far corner is (140, 80).
  EXPECT_EQ(m.pc().video().pixel(140, 80), 3);
  EXPECT_EQ(m.pc().video().pixel(141, 80), 0);
  // Back at the list of the same group.
  EXPECT_EQ(m.row(3).substr(0, 22), "Enter a symbol number:");
  EXPECT_EQ(m.row(5).substr(0, 32), " 1. TRIPLE       2. DOT         ");
}

TEST(SymbolsTool, EscAtTheListGoesBackToTheGroupsAndEscThereToTheMenu) {
  TestMachine m;
  m.write_file("TORV.SYM", library_with(groups()));
  ASSERT_EQ(m.run(enter_editor + symbols + type_answer("2") + dump("list") + go_back() + dump("groups") + go_back()), 3);
  EXPECT_NE(m.read_file("list.txt").find(" 1. OTHER     "), std::string::npos);
  const std::string groups_screen = m.read_file("groups.txt");
  EXPECT_NE(groups_screen.find("Enter a group number:"), std::string::npos);
  EXPECT_NE(groups_screen.find("6. flowchart symbols"), std::string::npos);
  EXPECT_NE(m.row(4).find("Press a function key to select an option."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF")));
  // The library was closed with the tool: file 3 is free.
  EXPECT_EQ(m.beeps(), 0);
}

TEST(SymbolsTool, NumbersOutOfRangeBeepAndAskAgain) {
  struct Case {
    std::string keys;  // after F7
    int beeps;
    std::string row3;
  };
  const std::vector<Case> cases = {
      {"0{ENTER}7{ENTER}{ENTER}a{ENTER}", 4, "Enter a group number:"},
      {"1{ENTER}3{ENTER}0{ENTER}{ENTER}", 3, "Enter a symbol number:"},
      {"1{ENTER}2{ENTER}{ESC}", 0, "Enter a symbol number:"},  // Esc in the dialog: the list again
      // The refused 12 is wiped: only the 3 being typed stands there.
      {"1{ENTER}12{ENTER}3", 1, "Enter a symbol number: 3 "},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.write_file("TORV.SYM", library_with(groups()));
    ASSERT_EQ(m.run(enter_editor + symbols + c.keys), 3) << c.keys;
    EXPECT_EQ(m.beeps(), c.beeps) << c.keys;
    EXPECT_EQ(m.row(3).substr(0, c.row3.size()), c.row3) << c.keys;
    EXPECT_FALSE(std::filesystem::exists(m.file("TORVT.GRF"))) << c.keys;
  }
}

TEST(SymbolsTool, AnotherGroupShowsItsOwnList) {
  TestMachine m;
  m.write_file("TORV.SYM", library_with(groups()));
  ASSERT_EQ(m.run(enter_editor + symbols + type_answer("1") + go_back() + type_answer("2") + dump("other") + go_back() +
                  type_answer("1") + dump("first")),
            3);
  EXPECT_NE(m.read_file("other.txt").find(" 1. OTHER "), std::string::npos);
  EXPECT_EQ(m.read_file("other.txt").find("TRIPLE"), std::string::npos);
  EXPECT_NE(m.read_file("first.txt").find(" 1. TRIPLE       2. DOT "), std::string::npos);
}

TEST(SymbolsTool, TwelveSymbolsRunFiveToARow) {
  std::vector<FixtureSymbol> many;
  for (int i = 1; i <= 12; ++i) many.push_back({"S" + std::to_string(i), 2, 2, {"R1"}});
  TestMachine m;
  m.write_file("TORV.SYM", library_with({{}, {}, many}));
  ASSERT_EQ(m.run(enter_editor + symbols + type_answer("3")), 3);
  auto entry = [](const std::string& number, const std::string& name) { return number + ". " + padded(name, 10) + "  "; };
  EXPECT_EQ(m.row(5), entry(" 1", "S1") + entry(" 2", "S2") + entry(" 3", "S3") + entry(" 4", "S4") + entry(" 5", "S5"));
  EXPECT_EQ(m.row(6).substr(0, 32), entry(" 6", "S6") + entry(" 7", "S7"));
  EXPECT_EQ(m.row(7), entry("11", "S11") + entry("12", "S12") + std::string(48, ' '));
  EXPECT_EQ(m.row(3).substr(0, 23), "Enter a symbol number: ");
}

}  // namespace
}  // namespace torv::test
