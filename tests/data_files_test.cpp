// The shipped program files: every glyph and every symbol parses with the
// program's own interpreter, keeps to its cell or box, and leaves the pen
// where the text builder and the renderer expect it; the symbol library's
// record 1 and directories agree with its data records; the help text has
// its 63 items; the title picture is a screen image.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lang/command_interpreter.h"
#include "preview/program_files.h"
#include "readers/fonts.h"

namespace torv {
namespace {

namespace pf = program_files;
const std::filesystem::path data_dir = TORV_DATA_DIR;

// Follows the pen and keeps the bounds of everything drawn.
class BoundsSink : public MoveSink {
 public:
  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t) override {
    if (!draw) return;
    for (const auto& [x, y] : {std::pair{from_x, from_y}, std::pair{to_x, to_y}}) {
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  }
  bool drew() const { return min_x <= max_x; }
  int min_x = INT_MAX, max_x = INT_MIN, min_y = INT_MAX, max_y = INT_MIN;
};

struct Traced {
  BoundsSink sink;
  DrawState end;
  std::optional<DrawError> error;
};

Traced trace(const std::vector<std::string>& strings, int scale = 0) {
  Traced t;
  t.end.scale = scale;
  for (const std::string& s : strings)
    if (!t.error) t.error = interpret_commands(t.end, s, t.sink);
  return t;
}

// Only what the plotter translation knows: the ten letters B M R L U D E F
// G H with unsigned counts, and M always relative with its sign on x.
bool plotter_safe(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == 'M' && (i + 1 >= s.size() || (s[i + 1] != '+' && s[i + 1] != '-'))) return false;
    if (std::string("BMRLUDEFGH0123456789,+- ").find(c) == std::string::npos) return false;
    if (c == '-' && i > 0 && s[i - 1] != 'M' && s[i - 1] != ',') return false;
  }
  return true;
}

std::string describe(int n, int code) {
  return "font " + std::to_string(n) + " code " + std::to_string(code);
}

// Font 5 lets the entry stroke of these letters reach left of their start
// by up to the width of the spacer the text tool puts in front of a line
// that begins with them, and the last stroke of those right of their width
// by the end allowance.
const std::map<char, int> script_spacer = {{'A', 127}, {'L', 127}, {'X', 127}, {'z', 127}, {'M', 128},
                                           {'N', 128}, {'/', 128}, {'f', 130}, {'p', 130}, {'j', 132}};
const std::map<char, int> script_allowance = {{'T', 1}, {'V', 1}, {'Z', 1}, {'X', 2},
                                              {'/', 2}, {'N', 3}, {'W', 3}};

class FontFileTest : public testing::TestWithParam<int> {};

TEST_P(FontFileTest, HasAWidthForEveryCodeOfAProportionalFontAndAGlyphForEveryCode) {
  const int n = GetParam();
  const pf::Font font = pf::read_font(data_dir, n);
  EXPECT_EQ(font.items_after, 0u) << "items after the last glyph";
  EXPECT_EQ(font.glyphs.size(), static_cast<size_t>(pf::glyph_count));
}

TEST_P(FontFileTest, EveryGlyphParsesAndUsesOnlyWhatThePlotterKnows) {
  const int n = GetParam();
  const pf::Font font = pf::read_font(data_dir, n);
  for (int code = 32; code <= 132; ++code) {
    const std::string& g = font.glyphs[code - 32];
    EXPECT_LE(g.size(), 255u) << describe(n, code);
    EXPECT_TRUE(plotter_safe(g)) << describe(n, code) << ": " << g;
    EXPECT_FALSE(trace({g}).error) << describe(n, code) << ": " << g;
  }
}

TEST_P(FontFileTest, EveryGlyphLeavesThePenOnTheBaselineWhereTheNextOneStarts) {
  const int n = GetParam();
  const pf::Font font = pf::read_font(data_dir, n);
  for (int code = 33; code <= 132; ++code) {
    const Traced t = trace({font.glyphs[code - 32]});
    EXPECT_EQ(t.end.x, font.advance(n, code)) << describe(n, code);
    EXPECT_EQ(t.end.y, 0) << describe(n, code);
  }
}

TEST_P(FontFileTest, TheBlankDrawsNothingAndMovesOnByAWordSpace) {
  const int n = GetParam();
  const Traced t = trace({pf::read_font(data_dir, n).glyphs[0]});
  EXPECT_FALSE(t.sink.drew());
  const int cell = font_parameters(n).cell_width;
  if (cell) {
    EXPECT_EQ(t.end.x, cell);
  } else {
    EXPECT_GT(t.end.x, 0);
  }
  EXPECT_EQ(t.end.y, 0);
}

TEST_P(FontFileTest, EveryGlyphStaysInsideTheTextBox) {
  const int n = GetParam();
  const FontParameters& geo = font_parameters(n);
  const pf::Font font = pf::read_font(data_dir, n);
  const int last = n == 4 ? 126 : 132;  // the gothic ornaments draw into the next letter
  for (int code = 33; code <= last; ++code) {
    const Traced t = trace({font.glyphs[code - 32]});
    if (!t.sink.drew()) continue;
    const char c = static_cast<char>(code);
    int left = 0, right = geo.cell_width ? geo.cell_width - 1 : font.advance(n, code);
    if (n == 5 && script_spacer.count(c)) left = -font.widths[script_spacer.at(c) - 32];
    if (n == 5 && script_allowance.count(c)) right += script_allowance.at(c);
    EXPECT_GE(t.sink.min_x, left) << describe(n, code);
    EXPECT_LE(t.sink.max_x, right) << describe(n, code);
    EXPECT_GE(t.sink.min_y, -geo.baseline_drop) << describe(n, code);
    EXPECT_LE(t.sink.max_y, geo.height - geo.baseline_drop - 1) << describe(n, code);
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFileTest, testing::Range(1, 6));

TEST(ScriptFontTest, ALineStartingWithAnEntryStrokeStaysInsideItsBox) {
  const pf::Font font = pf::read_font(data_dir, 5);
  for (const auto& [letter, extra] : script_spacer) {
    const Traced t = trace({font.glyphs[extra - 32], font.glyphs[letter - 32]});
    EXPECT_GE(t.sink.min_x, 0) << letter;
  }
}

// Font 4 puts an ornament before these capitals; it takes no room of its
// own and draws on the capital's left side, inside the capital's width.
const std::map<char, int> gothic_ornament = {{'B', 127}, {'E', 127}, {'H', 127}, {'K', 127}, {'L', 127},
                                             {'R', 127}, {'O', 128}, {'Q', 128}, {'V', 129}, {'Y', 129},
                                             {'S', 130}, {'G', 131}, {'U', 132}};

TEST(GothicFontTest, OrnamentsDrawOnTheLeftSideOfTheirCapital) {
  const FontParameters& geo = font_parameters(4);
  const pf::Font font = pf::read_font(data_dir, 4);
  for (const auto& [letter, ornament] : gothic_ornament) {
    const Traced o = trace({font.glyphs[ornament - 32]});
    EXPECT_EQ(font.widths[ornament - 32], 0) << ornament;
    ASSERT_TRUE(o.sink.drew()) << ornament;
    EXPECT_GE(o.sink.min_x, 0) << letter;
    EXPECT_LT(o.sink.max_x, font.advance(4, letter) / 2) << letter;
    EXPECT_GE(o.sink.min_y, -geo.baseline_drop) << letter;
    EXPECT_LE(o.sink.max_y, geo.height - geo.baseline_drop - 1) << letter;
  }
}

class LibraryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { lib = new pf::Library(pf::read_library(data_dir / "TORV.SYM")); }
  static void TearDownTestSuite() { delete lib; }
  static pf::Library* lib;
};
pf::Library* LibraryTest::lib = nullptr;

TEST_F(LibraryTest, IsAFileOfWholeRecords) {
  EXPECT_GT(lib->bytes.size(), 0u);
  EXPECT_EQ(lib->bytes.size() % pf::record_size, 0u);
}

TEST_F(LibraryTest, RecordOneHoldsSixGroupsAndTheDefaultDevices) {
  const std::string first = pf::record(lib->bytes, 1);
  EXPECT_EQ(lib->group_start.size(), 6u);
  EXPECT_EQ(first.substr(80, 5), "AYNY1");
  EXPECT_EQ(first.substr(85), std::string(43, ' '));
}

TEST_F(LibraryTest, GroupsFollowEachOtherToTheEndOfTheFile) {
  const int records = static_cast<int>(lib->bytes.size() / pf::record_size);
  int expected_start = 2;
  for (size_t g = 0; g < lib->groups.size(); ++g) {
    EXPECT_EQ(lib->group_start[g], expected_start) << "group " << g + 1;
    expected_start = lib->group_start[g] + lib->group_end[g] - 1;
  }
  EXPECT_EQ(expected_start, records + 1);
}

TEST_F(LibraryTest, EveryGroupHoldsTwentyToNinetyNineNamedSymbols) {
  for (size_t g = 0; g < lib->groups.size(); ++g) {
    const std::vector<pf::Symbol>& symbols = lib->groups[g];
    EXPECT_GE(symbols.size(), 20u) << "group " << g + 1;
    EXPECT_LE(symbols.size(), 99u) << "group " << g + 1;
    std::set<std::string> names;
    for (const pf::Symbol& s : symbols) names.insert(s.name);
    EXPECT_EQ(names.size(), symbols.size()) << "group " << g + 1 << " repeats a name";
  }
}

TEST_F(LibraryTest, SymbolsStartAfterTheDirectoryAndTakeOneToTwentyRecordsEach) {
  for (size_t g = 0; g < lib->groups.size(); ++g) {
    const std::vector<pf::Symbol>& symbols = lib->groups[g];
    const int directory_records = static_cast<int>((symbols.size() + 1 + 7) / 8);
    int expected_start = directory_records + 1;
    for (const pf::Symbol& s : symbols) {
      EXPECT_EQ(s.start, expected_start) << s.name;
      EXPECT_GE(s.records.size(), 1u) << s.name;
      EXPECT_LE(s.records.size(), 20u) << s.name;
      expected_start += static_cast<int>(s.records.size());
    }
    EXPECT_EQ(lib->group_end[g], expected_start) << "group " << g + 1;
  }
}

TEST_F(LibraryTest, EverySymbolParsesAndStaysInsideItsBoxFromItsTopLeftCorner) {
  for (const std::vector<pf::Symbol>& symbols : lib->groups) {
    for (const pf::Symbol& s : symbols) {
      EXPECT_LE(s.width * 2, 320) << s.name;
      EXPECT_LE(s.height * 2, 200) << s.name;
      for (const std::string& r : s.records) {
        EXPECT_EQ(r.size(), 128u) << s.name;
        EXPECT_TRUE(plotter_safe(r)) << s.name << ": " << r;
      }
      for (const int scale : {4, 8}) {
        const Traced t = trace(s.records, scale);
        const int k = scale / 4;
        EXPECT_FALSE(t.error) << s.name << ": " << (t.error ? t.error->what : "");
        EXPECT_EQ(t.sink.min_x, 0) << s.name;
        EXPECT_EQ(t.sink.min_y, 0) << s.name;
        EXPECT_EQ(t.sink.max_x, s.width * k) << s.name;
        EXPECT_EQ(t.sink.max_y, s.height * k) << s.name;
      }
    }
  }
}

TEST(HelpFileTest, HasThreePagesOfTwentyOneLinesThatFitTheScreen) {
  const std::vector<ReadItem> items = pf::read_items(data_dir / "TORV.HLP");
  ASSERT_EQ(items.size(), 63u);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_LE(items[i].text.size(), 79u) << "item " << i + 1;
  EXPECT_NE(items[0].text.find("Torvane System"), std::string::npos);
  EXPECT_NE(items[21].text.find("Editor help"), std::string::npos);
  EXPECT_NE(items[42].text.find("Editor help"), std::string::npos);
}

TEST(HelpFileTest, LinesEndWithCarriageReturnAndLineFeed) {
  const std::string bytes = pf::read_bytes(data_dir / "TORV.HLP");
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "byte " << i;
    }
}

TEST(TitlePictureTest, IsAFullScreenImage) {
  const std::string bytes = pf::read_bytes(data_dir / "TORV.PIC");
  ASSERT_EQ(bytes.size(), 16391u);
  EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7));
  const size_t lit = std::count_if(bytes.begin() + 7, bytes.end(), [](char b) { return b != 0; });
  EXPECT_GT(lit, 1000u);
}

}  // namespace
}  // namespace torv
