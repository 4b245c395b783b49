// Numbers as the program writes them into command strings and reads them
// from typed answers.

#include "lang/numbers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace torv::test {
namespace {

TEST(Numbers, NumTextHasABlankOrAMinus) {
  EXPECT_EQ(num_text(5), " 5");
  EXPECT_EQ(num_text(0), " 0");
  EXPECT_EQ(num_text(-5), "-5");
  EXPECT_EQ(num_text(32767), " 32767");
}

TEST(Numbers, RealValueOfTypedAnswers) {
  const std::vector<std::pair<const char*, float>> cases = {
      {"99", 99},   {".5", 0.5f}, {"0.5", 0.5f}, {"  7.5", 7.5f}, {"-2.25", -2.25f}, {"+3", 3},
      {"", 0},      {"A", 0},     {".", 0},      {"1.2.3", 1.2f}, {"12X", 12},       {"4 5", 4},
  };
  for (const auto& [text, value] : cases) EXPECT_FLOAT_EQ(real_value(text), value) << text;
}

}  // namespace
}  // namespace torv::test
