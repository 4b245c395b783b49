// The README's walkthrough "A first picture in five minutes" as a user
// follows it: its key script, docs/first-picture.keys, which the README
// quotes, typed into the torv program with the program files as shipped.
// Each line of the script is a step; the screen after each step and the
// graph file at the end are what the README says.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include "tests/support/golden.h"
#include "tests/support/program_folder.h"
#include "tests/support/test_machine.h"
#include "tests/support/torv_process.h"

namespace torv::test {
namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::filesystem::path(TORV_SOURCE_DIR) / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> script_lines() {
  std::vector<std::string> lines;
  std::istringstream in(source_file("docs/first-picture.keys"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using Points = std::set<std::pair<int, int>>;

// The pixels that differ from the background (the colour at 0, 0).
Points lit(const Picture& p) {
  Points points;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) != p.at(0, 0)) points.insert({x, y});
  return points;
}

// The outline of the box from corner (124, 64) to (184, 104): 60 x 40 pixels.
Points box_outline() {
  Points points;
  for (int x = 124; x <= 184; ++x) points.insert({x, 64}), points.insert({x, 104});
  for (int y = 64; y <= 104; ++y) points.insert({124, y}), points.insert({184, y});
  return points;
}

// The square of 5 x 5 pixels the arrow of the pointer at (x, y) takes, up
// and to the left of the point.
Points arrow_at(int x, int y) {
  Points points;
  for (int dy = 0; dy < 5; ++dy)
    for (int dx = 0; dx < 5; ++dx) points.insert({x - dx, y - dy});
  return points;
}

// The points of a that are not in b.
Points without(const Points& a, const Points& b) {
  Points rest;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(rest, rest.end()));
  return rest;
}

TEST(FirstPicture, TheReadmeQuotesTheScript) {
  std::string quoted;
  for (const std::string& line : script_lines()) quoted += "    " + line + "\n";
  ASSERT_FALSE(quoted.empty());
  EXPECT_NE(source_file("README.md").find("\n\n" + quoted + "\n"), std::string::npos)
      << "README.md does not quote docs/first-picture.keys as it is:\n" << quoted;
}

TEST(FirstPicture, EveryStepShowsWhatTheReadmeSays) {
  const std::vector<std::string> lines = script_lines();
  ASSERT_EQ(lines.size(), 11u);
  ProgramFolder f;
  std::string keys;
  for (size_t i = 0; i < lines.size(); ++i) keys += lines[i] + "{DUMP step" + std::to_string(i + 1) + "}\n";
  f.write_file("keys.txt", keys);
  const int status = wait_for(start_torv(f.path()));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const auto text = [&](int step) { return rows_of(f.read_file("step" + std::to_string(step) + ".txt")); };
  const auto picture = [&](int step) { return read_png_picture(f.file("step" + std::to_string(step) + ".png")); };
  const Points box = box_outline();

  // 1, 2: the main menu, then the editor's function-key menu with no object.
  EXPECT_EQ(text(1).at(2).substr(0, 26), "Select an option (1 to 6):");
  EXPECT_NE(text(2).at(3).find("Press a function key to select an option."), std::string::npos);
  EXPECT_NE(text(2).at(24).find("Object count = 0"), std::string::npos);
  // 3: BOX, the arrow moved up and left to (124, 64), D marks the corner.
  const Points corner = lit(picture(3));
  EXPECT_FALSE(corner.empty());
  EXPECT_EQ(without(corner, arrow_at(124, 64)), Points{});
  // 4: the arrow at the other corner, (184, 104); the mark stays, no box yet.
  const Points moved = lit(picture(4));
  EXPECT_TRUE(moved.contains({124, 64}));
  EXPECT_EQ(without(moved, arrow_at(184, 104)), (Points{{124, 64}}));
  // 5: R draws the rectangle.
  EXPECT_EQ(lit(picture(5)), box);
  // 6: W keeps it, and BOX shows its arrow for the next box in the middle.
  const Points kept = lit(picture(6));
  EXPECT_EQ(without(without(kept, box), arrow_at(164, 104)), Points{});
  EXPECT_EQ(without(without(box, kept), arrow_at(164, 104)), Points{});
  // 7: Esc ends BOX; row 25 counts the object.
  EXPECT_NE(text(7).at(24).find("Object count = 1"), std::string::npos);
  // 8: Esc, FIRST: back at the main menu.
  EXPECT_EQ(text(8).at(2).substr(0, 26), "Select an option (1 to 6):");
  // 9: choice 4 shows FIRST.GRF, the same picture.
  EXPECT_EQ(picture(9), picture(5));
  // 10: Esc returns to the main menu; the last Esc ended torv.
  EXPECT_EQ(text(10).at(2).substr(0, 26), "Select an option (1 to 6):");

  EXPECT_EQ(f.read_file("FIRST.GRF"), "\"D\",0,124,64,3,4,0,0,60,40,1,9,0,0,0\r\n\"\"\r\n\"R 60D 40L 60U 40\"\r\n");
  EXPECT_FALSE(std::filesystem::exists(f.file("TORVT.GRF")));
}

}  // namespace
}  // namespace torv::test
