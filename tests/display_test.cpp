// Main menu choice 4, driven by key scripts: single graph files and graph
// lists on one display and on two, the wait after each graph with Enter,
// Esc and F2, and the files that are missing, empty or damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontends/headless/script_host.h"
#include "shell/start_up.h"
#include "tests/support/graph_fixtures.h"
#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

// Past the title picture to choice 4, "Display graph file(s)", and the
// name of the graph file or graph list to show.
const std::string display = past_title() + main_menu_choice(4);
// Names are typed without an extension: BOX stands for BOX.GRF and LIST for LIST.GFL. The program
// picks the file, and where both exist the list wins.
std::string show(const std::string& name) { return display + type_answer(name); }

// Bytes in one copy of the picture. F2 sends two equal copies, so a full job is twice this.
constexpr size_t print_job = 32571;
// On two displays this line starts row 3 and the next one row 4. The print line appears only when
// there is a printer and a picture to print, so the tests take its absence to mean that F2 is not
// offered.
const std::string continue_line = "Press the Enter key to continue,";
const std::string print_line = "or press the F2 key to print the graph on the graphics printer.";

// A box 30 x 20 at (x, 60) in colour 3 on background 9, palette 1.
std::string box(int x, int background = 9, int palette = 1) {
  // A record is three lines: the values, a line that is empty here, and the strokes. At scale 4
  // one unit is one pixel, so the outline runs from (x, 60) to (x + 30, 80) and the inside stays
  // 0. Boxes 40 or more apart share no pixel, which lets one pixel tell which graph is on the
  // screen.
  return line("\"D\",0," + std::to_string(x) + ",60,3,4,0,1,30,20,1," + std::to_string(background) + "," +
              std::to_string(palette) + ",0,0") +
         line("\"\"") + line("\"R 30D 20L 30U 20\"");
}

// The {DUMP name} key step leaves name.txt in the machine's folder. Each row there is 80
// characters and a line end, so row r, counted from 1, starts at 81 * (r - 1).
std::string text_rows(const TestMachine& m, const std::string& dump) {
  return m.read_file(dump + ".txt");
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GraphDisplay, SingleGraphIsDrawnAndWaitsWithThePictureAlone) {
  TestMachine m;
  m.write_file("BOX.GRF", box(100));
  // The result is 3 when the keys run out while the program still waits for one, and 0 when it was
  // left by Esc at the main menu. A 3 here shows that the graph stays up until a key comes.
  EXPECT_EQ(m.run(show("BOX")), 3);
  const EmulatedPc& pc = m.pc();
  EXPECT_TRUE(pc.colour_graphics());
  EXPECT_EQ(pc.video().pixel(100, 60), 3);
  EXPECT_EQ(pc.video().pixel(130, 80), 3);
  EXPECT_EQ(pc.video().pixel(115, 70), 0);
  EXPECT_EQ(pc.background(), 9);
  EXPECT_EQ(pc.palette(), 1);
  // With a single display the instructions would overwrite the picture, so the wait is silent.
  EXPECT_EQ(m.row(3).find(continue_line), std::string::npos);
  EXPECT_EQ(m.beeps(), 0);
}

TEST(GraphDisplay, EnterReturnsToTheMainMenuWithTheLastObjectsValues) {
  TestMachine m;
  // Background 4 differs from the session's 9, so finding 4 afterwards shows that the value came
  // from the file.
  m.write_file("BOX.GRF", box(100, 4, 0));
  EXPECT_EQ(m.run(show("BOX") + "{ENTER}{DUMP menu}{ESC}"), 0);
  EXPECT_TRUE(has(text_rows(m, "menu"), "Select an option (1 to 6):"));
  EXPECT_EQ(m.state().object.x, 100);
  EXPECT_EQ(m.state().screen.background_colour, 4);
  EXPECT_EQ(m.state().screen.palette, 0);
  EXPECT_EQ(m.state().run.current_tool, Tool::none);
}

TEST(GraphDisplay, TwoDisplaysShowTheWaitOnTheTextDisplay) {
  TestMachine m(Fixture{"AYNN0"}, true);
  m.write_file("BOX.GRF", box(100));
  EXPECT_EQ(m.run(show("BOX")), 3);
  EXPECT_EQ(m.row(3).substr(0, continue_line.size()), continue_line);
  EXPECT_EQ(m.row(4).substr(0, print_line.size()), print_line);
  EXPECT_TRUE(m.pc().monochrome_active());
  EXPECT_EQ(m.pc().video().pixel(100, 60), 3);
}

TEST(GraphDisplay, PromptAnswers) {
  struct Case {
    std::string name;
    std::string keys;
    int beeps;
    std::string row2;
  };
  const std::vector<Case> cases = {
      {"bad name", "A*B{ENTER}", 1, "Bad file name"},
      {"empty name", "{ENTER}", 0, ""},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.write_file("BOX.GRF", box(100));
    // Both answers must bring the prompt back, and the name BOX typed there must then work as if
    // it were the first.
    EXPECT_EQ(m.run(display + c.keys + dump("again") + type_answer("BOX")), 3) << c.name;
    const std::string again = text_rows(m, "again");
    // Row 2 starts at 81, after the 80 characters and line end of row 1, and row 3 at 162.
    const std::string row2 = again.substr(81, 80);
    EXPECT_EQ(row2.substr(0, c.row2.size()), c.row2) << c.name;
    const std::string prompt = "Enter graph(.GRF) or graph list(.GFL) file name:";
    // The whole row is compared, blanks included, so nothing of the earlier answer may be left
    // behind the prompt.
    EXPECT_EQ(again.substr(162, 80), prompt + std::string(80 - prompt.size(), ' ')) << c.name;
    EXPECT_EQ(m.beeps(), c.beeps) << c.name;
    EXPECT_EQ(m.pc().video().pixel(100, 60), 3) << c.name;
  }
}

TEST(GraphDisplay, EscAtThePromptReturnsToTheMainMenu) {
  TestMachine m;
  EXPECT_EQ(m.run(display + go_back() + dump("menu") + go_back()), 0);
  EXPECT_TRUE(has(text_rows(m, "menu"), "Select an option (1 to 6):"));
}

TEST(GraphDisplay, ListShowsEachGraphOnAClearedScreen) {
  TestMachine m;
  m.write_file("LIST.GFL", "ONE\r\nTWO,THREE\r\n");
  m.write_file("ONE.GRF", box(10));
  m.write_file("TWO.GRF", box(50));
  m.write_file("THREE.GRF", box(90));
  // One Enter leaves ONE and shows TWO, the first of two names parted by a comma on one line.
  // Pixel 10 belongs to ONE's box alone and must be cleared.
  EXPECT_EQ(m.run(show("LIST") + "{ENTER}"), 3);
  EXPECT_EQ(m.pc().video().pixel(10, 60), 0);
  EXPECT_EQ(m.pc().video().pixel(50, 60), 3);
}

TEST(GraphDisplay, EscAtTheSecondGraphStopsTheList) {
  TestMachine m;
  m.write_file("LIST.GFL", "ONE\r\nTWO\r\nTHREE\r\n");
  m.write_file("ONE.GRF", box(10));
  m.write_file("TWO.GRF", box(50));
  m.write_file("THREE.GRF", box(90));
  EXPECT_EQ(m.run(show("LIST") + "{ENTER}{ESC}{DUMP menu}{ESC}"), 0);
  EXPECT_TRUE(has(text_rows(m, "menu"), "Select an option (1 to 6):"));
  // The x of TWO is still the last one read, so THREE was never opened.
  EXPECT_EQ(m.state().object.x, 50);
}

TEST(GraphDisplay, MissingGraphInAListIsReportedAndTheListGoesOn) {
  TestMachine one(Fixture{"AYNN0"});
  one.write_file("LIST.GFL", "ONE\r\nNONE\r\nTHREE\r\n");
  one.write_file("ONE.GRF", box(10));
  one.write_file("THREE.GRF", box(90));
  // Enter moves from ONE to the missing NONE. F2 is pressed there with a printer present, and must
  // print nothing because there is no picture.
  EXPECT_EQ(one.run(show("LIST") + "{ENTER}{F2}"), 3);
  EXPECT_EQ(one.row(2).substr(0, 20), "graph file not found");
  EXPECT_EQ(one.beeps(), 1);
  EXPECT_FALSE(std::filesystem::exists(one.file("LPT1.PRN")));

  TestMachine two(Fixture{"AYNN0"}, true);
  two.write_file("LIST.GFL", "ONE\r\nNONE\r\nTHREE\r\n");
  two.write_file("ONE.GRF", box(10));
  two.write_file("THREE.GRF", box(90));
  // The same list on two displays: the dump is taken at the missing graph, and the second Enter
  // goes on to THREE, whose x of 90 is then the last one read.
  EXPECT_EQ(two.run(show("LIST") + "{ENTER}{DUMP missing}{ENTER}"), 3);
  const std::string missing = text_rows(two, "missing");
  EXPECT_TRUE(has(missing, continue_line));
  EXPECT_FALSE(has(missing, print_line));
  EXPECT_EQ(two.state().object.x, 90);
  EXPECT_EQ(two.pc().video().pixel(90, 60), 3);
}

TEST(GraphDisplay, EmptyOrDamagedGraphOffersNoPrint) {
  struct Case {
    std::string name;
    std::string file;
    int last_x;  // of the last object read whole
  };
  // An empty file reads no object, so x keeps the 100 it had before. In the damaged file reading
  // stops at the record of kind "Q": x stays 30, neither the 1 of the bad record nor the 200 of
  // the good one after it.
  const std::vector<Case> cases = {
      {"empty file", "", 100},
      {"damaged second record", box(30) + line("\"Q\",0,1,2,3,4,0,1,30,20,1,9,1,0,0") + box(200), 30},
  };
  for (const Case& c : cases) {
    TestMachine m(Fixture{"AYNN0"}, true);
    m.write_file("G.GRF", c.file);
    // F2 must be passed over although a printer is present, and Enter must still end the wait, so
    // that the last Esc leaves the program with 0.
    EXPECT_EQ(m.run(show("G") + "{DUMP pause}{F2}<{ENTER}{DUMP menu}{ESC}"), 0) << c.name;
    const std::string pause = text_rows(m, "pause");
    EXPECT_TRUE(has(pause, continue_line)) << c.name;
    EXPECT_FALSE(has(pause, print_line)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(m.file("LPT1.PRN"))) << c.name;
    EXPECT_TRUE(has(text_rows(m, "menu"), "Select an option")) << c.name;
    EXPECT_EQ(m.beeps(), 0) << c.name;
    EXPECT_EQ(m.state().object.x, c.last_x) << c.name;
  }
}

TEST(GraphDisplay, F2PrintsThePictureAndKeepsTheWait) {
  TestMachine m(Fixture{"AYNN0"});
  m.write_file("BOX.GRF", box(100));
  EXPECT_EQ(m.run(show("BOX") + "{F2}<"), 3);
  const std::string job = m.read_file("LPT1.PRN");
  ASSERT_EQ(job.size(), 2 * print_job);
  EXPECT_EQ(job.substr(0, print_job), job.substr(print_job));
  // Byte column 25 (x 100-103) of screen row 60, the box's top edge.
  const size_t row_60 = 9 + 25 * 407 + 5 + 4 * 69 + 2;
  // x 100 / 4 gives byte column 25, and the sum above comes to 10467, inside the first copy. The
  // top edge covers x 100 to 130, so all the dots of this byte are set. Without the cast a signed
  // char would compare as -1, not 0xFF.
  EXPECT_EQ(static_cast<uint8_t>(job[row_60]), 0xFF);
  EXPECT_TRUE(m.pc().colour_graphics());
  EXPECT_EQ(m.pc().video().pixel(100, 60), 3);
}

TEST(GraphDisplay, WithoutAPrinterF2IsNeitherOfferedNorTaken) {
  TestMachine m(Fixture{}, true);
  m.write_file("BOX.GRF", box(100));
  EXPECT_EQ(m.run(show("BOX") + "{DUMP pause}{F2}{ENTER}{ESC}"), 0);
  const std::string pause = text_rows(m, "pause");
  EXPECT_TRUE(has(pause, continue_line));
  EXPECT_FALSE(has(pause, print_line));
  EXPECT_FALSE(std::filesystem::exists(m.file("LPT1.PRN")));
}

TEST(GraphDisplay, PrinterNotReadyKeepsTheWait) {
  TestMachine m(Fixture{"AYNN0"}, true);
  // The printer's file lies in a folder that does not exist, so it cannot be opened. This must be
  // set before the run starts.
  m.setup.printer = m.file("no-such-folder/LPT1.PRN");
  m.write_file("BOX.GRF", box(100));
  EXPECT_EQ(m.run(show("BOX") + "{F2}{DUMP fault}{ENTER}{DUMP menu}{ESC}"), 0);
  const std::string fault = text_rows(m, "fault");
  EXPECT_EQ(fault.substr(81, 17), "Printer not ready");
  EXPECT_TRUE(has(fault, continue_line));
  EXPECT_EQ(m.beeps(), 1);
  EXPECT_TRUE(has(text_rows(m, "menu"), "Select an option"));
}

TEST(GraphDisplay, NameWithBothFilesIsTakenAsAList) {
  TestMachine m;
  m.write_file("BOX.GFL", "ONE\r\n");
  m.write_file("BOX.GRF", box(100));
  m.write_file("ONE.GRF", box(10));
  EXPECT_EQ(m.run(show("BOX")), 3);
  EXPECT_EQ(m.pc().video().pixel(10, 60), 3);
  // (100, 61) is on the left edge of BOX.GRF's own box, and ONE's box ends at x 40, so a 0 here
  // shows that BOX.GRF was not drawn.
  EXPECT_EQ(m.pc().video().pixel(100, 61), 0);
}

TEST(GraphDisplay, BlankLinesAtTheEndOfAListNameNoGraph) {
  TestMachine m;
  // After ONE come an empty line and a line of blanks with no line end. Taken as names they would
  // beep as missing graphs and hold the run for another Enter.
  m.write_file("LIST.GFL", "ONE\r\n\r\n   ");
  m.write_file("ONE.GRF", box(10));
  EXPECT_EQ(m.run(show("LIST") + "{ENTER}{DUMP menu}{ESC}"), 0);
  EXPECT_TRUE(has(text_rows(m, "menu"), "Select an option"));
  EXPECT_EQ(m.beeps(), 0);
}

TEST(GraphDisplay, LastObjectDecidesTheColoursOfThePicture) {
  TestMachine m;
  m.write_file("TWO.GRF", box(10, 9, 1) + box(100, 4, 0));
  EXPECT_EQ(m.run(show("TWO")), 3);
  // Background and palette hold for the whole screen, so the second record's 4 and 0 replace the
  // first one's 9 and 1, while both boxes stay drawn.
  EXPECT_EQ(m.pc().background(), 4);
  EXPECT_EQ(m.pc().palette(), 0);
  EXPECT_EQ(m.pc().video().pixel(10, 60), 3);
  EXPECT_EQ(m.pc().video().pixel(100, 60), 3);
}

// The first graph shown in a run: the screen starts in the session's
// colours (background 9, palette 0 after the title picture), and the
// graph's own colours must win whatever they are.
TEST(GraphDisplay, FirstGraphOfARunIsShownInItsOwnColours) {
  // Against the starting 9/0, the pairs change the background only, nothing, the palette only, and
  // both.
  for (const auto& [background, palette] : std::vector<std::pair<int, int>>{{0, 0}, {9, 0}, {9, 1}, {4, 1}}) {
    TestMachine m;
    m.write_file("BOX.GRF", box(100, background, palette));
    EXPECT_EQ(m.run(show("BOX")), 3);
    EXPECT_EQ(m.pc().background(), background) << background << "/" << palette;
    EXPECT_EQ(m.pc().palette(), palette) << background << "/" << palette;
  }
}

TEST(GraphDisplay, TextAndSymbolsAreRebuiltFromTheProgramFiles) {
  TestMachine m;
  m.write_file("TORV.FT1", font_fixture(1, {{'A', "NU2BR8"}, {'*', "NE2BR8"}}));
  m.write_file("TORV.SYM", library_with({{{"BAR", 4, 4, {"D3"}}}}));
  m.write_file("MIX.GRF", line("\"W\",0,10,20,3,4,0,1,15,9,0,9,1,0,0") + line("\"AA\"") +
                              line("\"1\",0,50,20,3,8,0,0,4,4,1,9,1,0,0") + line("\"\"") + line("\"BAR       \"") +
                              line("\"2\",0,80,20,3,8,0,0,4,4,1,9,1,0,0") + line("\"\"") + line("\"BAR       \""));
  EXPECT_EQ(m.run(show("MIX")), 3);
  const VideoMemory& vm = m.pc().video();
  // "AA": strokes up from the baseline 6 below the top.
  for (int x : {10, 18}) EXPECT_EQ(vm.pixel(x, 24), 3) << x;
  // Each "A" draws 2 up from the baseline at y 26 and then moves 8 right without drawing, so the
  // strokes stand at x 10 and 18 with a gap between them.
  EXPECT_EQ(vm.pixel(14, 24), 0);
  // The symbol at scale 8: its 3 down becomes 6.
  EXPECT_EQ(vm.pixel(50, 26), 3);
  EXPECT_EQ(vm.pixel(50, 27), 0);
  // Group 2 has no BAR: a "*" in font 1, a diagonal from the baseline.
  EXPECT_EQ(vm.pixel(80, 26), 3);
  EXPECT_EQ(vm.pixel(82, 24), 3);
  // The file's last record has kind "2", but its missing symbol was drawn as text, and the object
  // is left with the text kind.
  EXPECT_EQ(m.state().object.kind, "W");
}

// The fonts and the library are kept from one graph to the next; a file
// that changes on the disk meanwhile is read again.
TEST(GraphDisplay, ProgramFilesChangedDuringTheRunAreReadAgain) {
  TestMachine m;
  m.write_file("TORV.FT1", font_fixture(1, {{'A', "NU2BR8"}}));
  m.write_file("TORV.SYM", library_with({{{"BAR", 4, 4, {"D3"}}}}));
  m.write_file("MIX.GRF", line("\"W\",0,10,20,3,4,0,1,15,9,0,9,1,0,0") + line("\"A\"") +
                              line("\"1\",0,50,20,3,8,0,0,4,4,1,9,1,0,0") + line("\"\"") + line("\"BAR       \""));
  // Neither value is a colour, so the checks below fail if the hook never runs.
  int first_a = -1, first_bar = -1;
  // Runs while the first graph waits for a key: it notes the old shapes, then replaces both files
  // under the running program.
  m.on_hook("shown", [&](EmulatedPc& pc) {
    first_a = pc.video().pixel(10, 24);
    first_bar = pc.video().pixel(50, 26);
    std::filesystem::path dir = m.path();
    // Each a little longer, so that the change shows whatever the clock.
    std::ofstream(dir / "TORV.FT1", std::ios::binary) << font_fixture(1, {{'A', "NR04BR8"}});
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // program goes on.
    std::ofstream(dir / "TORV.SYM", std::ios::binary)
        << library_with({{{"BAR", 4, 4, {"R3"}}}, {{"MORE", 4, 4, {"R1"}}}});
  });
  // Enter leaves the first showing, then choice 4 and the same name show the graph again, now from
  // the changed files.
  EXPECT_EQ(m.run(show("MIX") + "{HOOK shown}{ENTER}4{ENTER}MIX{ENTER}"), 3) << m.fatal_report();
  EXPECT_EQ(first_a, 3);
  EXPECT_EQ(first_bar, 3);
  const VideoMemory& vm = m.pc().video();
  // "A" is now a stroke to the right along the baseline, the symbol one to
  // the right from its corner (3 becoming 6 at scale 8).
  EXPECT_EQ(vm.pixel(14, 26), 3);
  EXPECT_EQ(vm.pixel(10, 24), 0);
  EXPECT_EQ(vm.pixel(56, 20), 3);
  EXPECT_EQ(vm.pixel(50, 26), 0);
}

}  // namespace
}  // namespace torv::test

namespace torv::test {
namespace {

// A host on which every look at the clock finds 10 ms more gone, as when
// each object of a big file takes its time to draw.
class SlowDrawing final : public Host {
 public:
  explicit SlowDrawing(const std::string& keys, const std::filesystem::path& dir)
      : script_(parse_key_script(keys), dir) {}
  void poll(EmulatedPc& pc) override { script_.poll(pc); }
  // The clock moves only when it is read, so the time that passes depends on how often the program
  // looks and not on the speed of the test machine.
  std::chrono::milliseconds now() override { return ticks_ += std::chrono::milliseconds(10); }
  void sleep(EmulatedPc& pc, std::chrono::milliseconds d) override { script_.sleep(pc, d); }

 private:
  ScriptHost script_;
  std::chrono::milliseconds ticks_{0};
};

TEST(GraphDisplay, EscStopsAFileThatTakesLongToDraw) {
  TestMachine m;
  std::string file;
  // Each object is a single dot at (x, 100), so the row of dots shows how far the drawing got.
  for (int x = 0; x < 200; ++x)
    file += line("\"D\",0," + std::to_string(x) + ",100,3,4,0,1,1,1,1,9,1,0,0") + line("\"\"") + line("\"R0\"");
  m.write_file("MANY.GRF", file);
  // The run is put together by hand because it needs this host; the machine supplies only the
  // folder and the setup.
  SlowDrawing host(show("MANY") + go_back() + dump("menu"), m.path());
  EmulatedPc pc(m.setup, host);
  Torv t(pc.devices());
  // The keys run out at the main menu after the dump. Without m.run around it, that arrives as an
  // exception and not as the result 3.
  EXPECT_THROW(run_torv(t), KeysExhausted);
  EXPECT_EQ(pc.video().pixel(0, 100), 3);
  // The last dot is missing, so Esc took effect during the drawing and not at the wait after it.
  EXPECT_EQ(pc.video().pixel(199, 100), 0);
  EXPECT_TRUE(has(m.read_file("menu.txt"), "Select an option (1 to 6):"));
}

}  // namespace
}  // namespace torv::test
