// Group directories and symbol data read from the symbol library.

#include "readers/symbol_library.h"

#include <gtest/gtest.h>

#include "tests/support/graph_fixtures.h"

namespace torv::test {
namespace {

std::vector<FixtureSymbol> numbered(int n) {
  std::vector<FixtureSymbol> symbols;
  for (int i = 0; i < n; ++i) symbols.push_back({"SYM" + std::to_string(i), i, 2 * i, {"R" + std::to_string(i)}});
  return symbols;
}

TEST(SymbolLibrary, DirectoryEndsAtTheFirstBlankName) {
  // Seven fill one record; eight end with a record that starts with the
  // terminating entry; nine continue into the second record.
  for (const int n : {0, 7, 8, 9}) {
    Desk d;
    d.use_library(library_with({{}, numbered(n)}));
    open_symbol_library(d.t().pc.files, d.t().symbols);
    load_group_directory(d.t().pc.files, d.t().config, d.t().symbols, 2);
    const SymbolDirectory& dir = d.t().symbols;
    ASSERT_EQ(dir.count, n);
    ASSERT_EQ(dir.dir_start.size(), static_cast<size_t>(n + 1));
    const int first_data = d.t().config.group_start_record[2] + n / 8 + 1;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(dir.dir_name[i], ("SYM" + std::to_string(i)).append(10 - 3 - std::to_string(i).size(), ' '));
      EXPECT_EQ(dir.dir_width[i], i);
      EXPECT_EQ(dir.dir_height[i], 2 * i);
      EXPECT_EQ(dir.dir_start[i], first_data + i);
    }
    EXPECT_EQ(dir.dir_start[n], first_data + n) << n;
  }
}

TEST(SymbolLibrary, SymbolOfThreeRecordsGivesThreeFullStrings) {
  Desk d;
  d.use_library(library_with({{}, {}, {{"A", 1, 1, {"R1"}}, {"TRAIN", 40, 12, {"R40", "D12", "L40"}}}}));
  open_symbol_library(d.t().pc.files, d.t().symbols);
  load_group_directory(d.t().pc.files, d.t().config, d.t().symbols, 3);
  load_symbol(d.t().pc.files, d.t().symbols, d.t().object, 1);
  const GraphObject& o = d.t().object;
  EXPECT_EQ(o.last_string, 3);
  EXPECT_EQ(std::tie(o.width, o.height), std::make_tuple(40, 12));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(o.strings[i].size(), 128u);
  EXPECT_EQ(o.strings[2], "D12" + std::string(125, ' '));
}

TEST(SymbolLibrary, GroupOutsideTheTableIsRefused) {
  Desk d;
  open_symbol_library(d.t().pc.files, d.t().symbols);
  for (const int g : {0, 7})
    EXPECT_THROW(load_group_directory(d.t().pc.files, d.t().config, d.t().symbols, g), ServiceError) << g;
}

}  // namespace
}  // namespace torv::test
