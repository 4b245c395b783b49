// A person hitting keys at random: whatever is typed, torv either ends
// itself or waits for the next key; it never stops with an error and every
// program file stays as it was, but for the settings of choice 5.

#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

TEST(RandomKeys, TorvKeepsAnsweringWhateverIsTyped) {
  const std::vector<std::string> keys = {
      "1", "2", "3", "4", "5", "6", "0", "9", "a", "y", "n", "B", " ", ".", "/", "{ENTER}", "{ENTER}",
      "{ESC}", "{BS}", "{TAB}", "{F1}", "{F2}", "{F10}", "{UP}", "{LEFT}", "{ALT1}", "{CHR 0}", "{CHR 200}", "<"};
  std::mt19937 rng(1980);
  for (int run = 0; run < 150; ++run) {
    std::string script = "x";
    for (int k = 0; k < 40; ++k) script += keys[rng() % keys.size()];
    TestMachine m;
    m.write_file("B.GRF", "\"D\",0,10,10,3,4,0,1,30,20,1,9,1,0,0\r\n\"\"\r\n\"R 30D 20\"\r\n");
    const std::string help = m.read_file("TORV.HLP");
    const int status = m.run(script);
    EXPECT_TRUE(status == 0 || status == 3) << script << "\n" << m.fatal_report();
    EXPECT_EQ(m.screen().size(), 25u);
    EXPECT_EQ(m.read_file("TORV.HLP"), help);
    EXPECT_EQ(m.read_file("TORV.SYM").size(), library_fixture("ANNN0").size());
  }
}

}  // namespace
}  // namespace torv::test
