// Reading record 1 of TORV.SYM at start-up and main menu choice 5.

#include <gtest/gtest.h>

#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
#include "tests/support/read_only.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

// Past the title picture to choice 5, the configuration questions.
const std::string configure = past_title() + main_menu_choice(5);

TEST(Configuration, SettingsReadAtStartUp) {
  struct Case {
    std::string settings;
    std::string drive;
    bool printer, joystick, lightpen;
    int plotter;
  };
  const std::vector<Case> cases = {
      {"BYYY3", "B:", 1, 1, 1, 3},
      {"AyNN0", "A:", 0, 0, 0, 0},
      {"CNNNX", "C:", 0, 0, 0, 0},
      {"DNYN2", "D:", 0, 1, 0, 2},
  };
  for (const Case& c : cases) {
    TestMachine m(Fixture{c.settings});
    ASSERT_EQ(m.run("x{ESC}"), 0);
    const Configuration& cfg = m.state().config;
    EXPECT_EQ(cfg.data_drive, c.drive) << c.settings;
    EXPECT_EQ(cfg.printer_present, c.printer) << c.settings;
    EXPECT_EQ(cfg.joystick_present, c.joystick) << c.settings;
    EXPECT_EQ(cfg.lightpen_present, c.lightpen) << c.settings;
    EXPECT_EQ(cfg.plotter_type, c.plotter) << c.settings;
    EXPECT_EQ(cfg.group_count, 6);
    EXPECT_EQ(cfg.group_start_record[6], 7);
  }
}

TEST(Configuration, CompleteSetUpRewritesOnlyTheDeviceFields) {
  TestMachine m;
  const std::string before = m.read_file("TORV.SYM");
  ASSERT_EQ(m.run(configure + type_answers({"e", "b", "y", "", "n", "5", "2"}) + go_back()), 0);
  EXPECT_EQ(m.beeps(), 2);  // "e" and "5"
  const std::string after = m.read_file("TORV.SYM");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 80), before.substr(0, 80));
  EXPECT_EQ(after.substr(80, 5), "BYNN2");
  EXPECT_EQ(after.substr(85, 43), std::string(43, ' '));
  EXPECT_EQ(after.substr(128), before.substr(128));
  EXPECT_EQ(m.state().config.data_drive, "B:");
  EXPECT_EQ(m.state().config.plotter_type, 2);
}

TEST(Configuration, EscKeepsAnswersInForceButNotOnDisk) {
  TestMachine m;
  const std::string before = m.read_file("TORV.SYM");
  ASSERT_EQ(m.run(configure + type_answers({"c", "y"}) + go_back() + go_back()), 0);
  EXPECT_EQ(m.state().config.data_drive, "C:");
  EXPECT_TRUE(m.state().config.printer_present);
  EXPECT_EQ(m.read_file("TORV.SYM"), before);
}

TEST(Configuration, LightpenHintOnlyForYes) {
  for (const auto& [answer, shown] : {std::pair{"y", true}, std::pair{"n", false}}) {
    TestMachine m;
    ASSERT_EQ(m.run(configure + type_answers({"a", "n", "n", answer}) + dump("q") + go_back() + go_back()), 0);
    const std::string screen = m.read_file("q.txt");
    EXPECT_EQ(screen.find("To use the lightpen, select a bright color for the graphics screen background,") !=
                  std::string::npos, shown);
    EXPECT_EQ(screen.find("viz. color 9 to 15") != std::string::npos, shown);
    EXPECT_NE(screen.find("What plotter do you have (0 - 3):"), std::string::npos);
  }
}

TEST(Configuration, QuestionsStandWhereTheyBelong) {
  TestMachine m;
  ASSERT_EQ(m.run(configure + type_answers({"a", "n", "n", "n"}) + dump("q") + go_back() + go_back()), 0);
  const auto rows = rows_of(m.read_file("q.txt"));
  EXPECT_EQ(rows[2], "Which diskette drive do you want your graph files to reside (A, B, C, or D)? A  ");
  EXPECT_EQ(rows[4].substr(0, 42), "Do you have a graphics printer (Y or N)? N");
  EXPECT_EQ(rows[6].substr(0, 34), "Do you have a joystick (Y or N)? N");
  EXPECT_EQ(rows[8].substr(0, 34), "Do you have a lightpen (Y or N)? N");
  EXPECT_EQ(rows[11], "0. None" + std::string(73, ' '));
  EXPECT_EQ(rows[14].substr(0, 22), "3. IBM 7374 or HP 7580");
}

TEST(Configuration, FailureToWriteTheRecordIsFatal) {
  TestMachine m;
  // A library on a full disk: it reads as zeros and refuses every write.
  std::filesystem::remove(m.file("TORV.SYM"));
  std::filesystem::create_symlink("/dev/full", m.file("TORV.SYM"));
  EXPECT_EQ(m.run(configure + type_answers({"a", "n", "n", "n", "0"})), 1);
  EXPECT_EQ(m.fatal_report().rfind("torv: disk full while writing the configuration record", 0), 0u) << m.fatal_report();
  EXPECT_NE(m.fatal_report().find("No space left on device"), std::string::npos) << m.fatal_report();
  EXPECT_EQ(m.beeps(), 1);
}

// Read-only program files serve the whole run: the configuration and the
// symbols are read; only the set-up's save fails, with its reason, and the
// record stays as it was.
TEST(Configuration, ReadOnlyLibraryIsReadAndOnlyTheSaveFails) {
  struct Case {
    std::string name;
    ReadOnly how;
    std::string target;  // in the machine's folder; empty for the folder itself
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"read-only file", ReadOnly::file, "TORV.SYM", "Permission denied"},
      {"read-only folder", ReadOnly::folder, "", "Read-only file system"},
  };
  std::string unavailable;
  for (const Case& c : cases) {
    TestMachine m;
    m.write_file("TORV.SYM", library_with({{{"BAR", 4, 4, {"D3"}}}}, "ANNN0"));
    m.write_file("SYM.GRF", line("\"1\",0,50,20,3,8,0,0,4,4,1,9,1,0,0") + line("\"\"") + line("\"BAR       \""));
    const std::string before = m.read_file("TORV.SYM");
    const ChildOutcome outcome = run_read_only(c.how, m.file(c.target), [&] {
      const int ended = m.run(past_title() + main_menu_choice(4) + type_answers({"SYM", ""}) + main_menu_choice(5) +
                              type_answers({"b", "y", "n", "n", "2"}));
      return std::to_string(ended) + " beeps " + std::to_string(m.beeps()) + " symbol " +
             m.state().object.kind + m.state().object.strings[1].substr(0, 2) + " drive " + m.state().config.data_drive + "\n" +
             m.fatal_report();
    });
    if (!outcome.unavailable.empty()) {
      unavailable += " " + c.name + " (" + outcome.unavailable + ")";
      continue;
    }
    EXPECT_EQ(outcome.result, "1 beeps 1 symbol 1D3 drive B:\n"
                              "torv: disk or device failure while writing the configuration record of TORV.SYM (" +
                                  m.file("TORV.SYM").string() + ": " + c.reason + ")")
        << c.name;
    EXPECT_EQ(m.read_file("TORV.SYM"), before) << c.name;
  }
  if (!unavailable.empty()) GTEST_SKIP() << "this machine cannot make:" << unavailable;
}

// A drive byte that is no drive A-D leaves the graph files on drive A:; the
// first main menu says so on its message row, and the next answer wipes it.
TEST(Configuration, DamagedDriveByteFallsBackToDriveAWithAWarning) {
  for (const std::string& settings : {std::string("\x01NNN0"), std::string("ENNN0"), std::string("\xC1YNN0"),
                                     std::string("\0NNN0", 5)}) {
    TestMachine m(Fixture{settings});
    m.write_file("BOX.GRF", line("\"D\",0,100,60,3,4,0,1,30,20,1,9,1,0,0") + line("\"\"") + line("\"R 30D 20L 30U 20\""));
    int corner = -1;
    m.on_hook("shown", [&](EmulatedPc& pc) { corner = pc.video().pixel(100, 60); });
    ASSERT_EQ(m.run("x{DUMP first}4{ENTER}BOX{ENTER}{HOOK shown}{ENTER}{DUMP again}{ESC}"), 0);
    EXPECT_EQ(m.state().config.data_drive, "A:");
    EXPECT_EQ(m.read_file("first.txt").substr(81, 80),
              "No data drive A-D in TORV.SYM: graph files are on drive A: until choice 5       ");
    EXPECT_EQ(m.read_file("again.txt").substr(81, 80), std::string(80, ' '));
    EXPECT_EQ(corner, 3) << "the graph on drive A: is shown";
  }
}

TEST(Configuration, GroupTableRunningIntoTheSettingsIsRefused) {
  TestMachine m;
  std::string lib = m.read_file("TORV.SYM");
  lib[0] = 40;
  m.write_file("TORV.SYM", lib);
  EXPECT_EQ(m.run("x{ESC}"), 1);
  EXPECT_NE(m.fatal_report().find("group table"), std::string::npos);
}

}  // namespace
}  // namespace torv::test
