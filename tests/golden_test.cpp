// The golden-picture check itself: a picture that differs leaves
// NAME-ACTUAL.png beside the reference, and matching again takes it away.

#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace torv::test {
namespace {

TEST(Golden, TheActualPictureStaysOnlyWhileThePictureDiffers) {
  const TempFolder folder;
  const Picture black{2, 1, {0x000000, 0x000000}};
  const Picture red{2, 1, {0x000000, 0xFF0000}};
  const auto actual = folder.file("P-ACTUAL.png");
  EXPECT_NE(compare_with_golden(folder.path(), "P", black), "");  // the reference is written
  EXPECT_EQ(compare_with_golden(folder.path(), "P", black), "");
  EXPECT_EQ(compare_with_golden(folder.path(), "P", red), "P: differs first at (1, 0); see " + actual.string());
  EXPECT_EQ(read_png_picture(actual), red);
  EXPECT_EQ(compare_with_golden(folder.path(), "P", black), "");
  EXPECT_FALSE(std::filesystem::exists(actual));
}

}  // namespace
}  // namespace torv::test
