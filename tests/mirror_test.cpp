// Mirroring command strings left to right.

#include "lang/mirror.h"
#include "graph/graph_file.h"

#include <gtest/gtest.h>

namespace torv {
namespace {

TEST(Mirror, DirectionsChangeSidesAndMovesTheirSign) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"R 30D 20L 30U 20", "L 30D 20R 30U 20"},
      {"EFGH", "HGFE"},
      {"M+12,5", "M-12,5"},
      {"M-3,-7", "M+3,-7"},
      {"BM+1,-2R", "BM-1,-2L"},     // the three characters after the sign are copied
      {"M+1E2", "M-1E2"},           // even a letter among them
      {"M-123,-45R", "M+123,-45L"},
      {"M3,2", "M+,2"},             // an absolute M loses its first character
      {"RM", "LM+"},
      {"M+1", "M-1"},
      {"r5C 3S 4", "r5C 3S 4"},     // lower case and other commands stay
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mirror_commands(c.in), c.out) << c.in;
}

TEST(Mirror, TwiceGivesBackTheFormsTheProgramWrites) {
  for (const std::string s : {"R12L", "BM+12,5M-3,-7", "R 30D 20L 30U 20", "EFGHM+3,-2BR5"})
    EXPECT_EQ(mirror_commands(mirror_commands(s)), s) << s;
}

TEST(Mirror, ObjectStringsOneToLastAreMirrored) {
  GraphObject o;
  o.strings = {"BR 30", "R5", "E2", "L1"};
  o.last_string = 2;
  mirror_command_strings(o);
  EXPECT_EQ(o.strings[0], "BR 30");
  EXPECT_EQ(o.strings[1], "L5");
  EXPECT_EQ(o.strings[2], "H2");
  EXPECT_EQ(o.strings[3], "L1");
}

}  // namespace
}  // namespace torv
