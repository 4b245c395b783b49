// Screen image files: the header, the round trip, and files that are not
// complete images.

#include "machine/graphics/screen_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace torv {
namespace {

// Bytes step by 7 and each 256-byte page adds one more, so byte 256 holds 1 while byte 0 holds 0.
// Data copied to a wrong offset, even one wrong by a whole page, therefore fails the comparison.
VideoMemory pattern() {
  VideoMemory vm;
  for (int i = 0; i < VideoMemory::size; ++i)
    vm.set_byte(i, static_cast<uint8_t>(i * 7 + (i >> 8)));
  return vm;
}

TEST(ScreenImage, WholeScreenIsHeaderAndAllBytes) {
  const VideoMemory vm = pattern();
  const std::vector<uint8_t> file = encode_screen_image(vm, 0, VideoMemory::size);
  ASSERT_EQ(file.size(), 16391u);
  // The last two header bytes are the length, low byte first: 0x00, 0x40 is 0x4000 = 16384.
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 7),
            (std::vector<uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
  EXPECT_TRUE(std::equal(vm.bytes().begin(), vm.bytes().end(), file.begin() + 7));

  VideoMemory loaded;
  EXPECT_EQ(decode_screen_image(file, loaded, 0), std::nullopt);
  EXPECT_EQ(loaded.bytes(), vm.bytes());
}

TEST(ScreenImage, PartLoadsAtTheGivenOffset) {
  const VideoMemory vm = pattern();
  const std::vector<uint8_t> file = encode_screen_image(vm, 300, 50);
  ASSERT_EQ(file.size(), 57u);
  EXPECT_EQ(file[3] | file[4] << 8, 300);
  EXPECT_EQ(file[5] | file[6] << 8, 50);

  VideoMemory loaded;
  // The file is now 58 bytes while its header still says 50 of data. The decoder has to go by the
  // header, or the extra byte would land at 8050.
  std::vector<uint8_t> with_end_mark = file;
  with_end_mark.push_back(0x1A);
  EXPECT_EQ(decode_screen_image(with_end_mark, loaded, 8000), std::nullopt);
  for (int i = 0; i < VideoMemory::size; ++i) {
    const bool inside = i >= 8000 && i < 8050;
    ASSERT_EQ(loaded.byte(i), inside ? vm.byte(i - 8000 + 300) : 0) << i;
  }
}

TEST(ScreenImage, EncodingKeepsTheRangeInsideTheMemory) {
  const VideoMemory vm = pattern();
  // From 16000 only 16384 - 16000 = 384 bytes are left, and the header must carry that shortened
  // length too.
  const std::vector<uint8_t> file = encode_screen_image(vm, 16000, 1000);
  EXPECT_EQ(file.size(), 7u + 384u);
  EXPECT_EQ(file[5] | file[6] << 8, 384);
}

struct BadFile {
  const char* name;
  std::vector<uint8_t> file;
  int offset;
};

TEST(ScreenImage, IncompleteFilesAreReportedAndChangeNothing) {
  std::vector<uint8_t> whole = encode_screen_image(pattern(), 0, VideoMemory::size);
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
  std::vector<uint8_t> unmarked = whole;
  unmarked[0] = 0xFE;
  // Each case breaks one rule. The whole image at offset 1 would end at 16385, one byte too far;
  // the last two carry complete data, of length 0 and 1, so only the offset is wrong.
  const BadFile cases[] = {
      {"empty", {}, 0},
      {"header cut short", {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00}, 0},
      {"no marker", unmarked, 0},
      {"data cut short", cut, 0},
      {"does not fit from the offset", whole, 1},
      {"offset past the memory", {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x00}, 16385},
      {"negative offset", {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x01, 0x00, 0x55}, -1},
  };
  for (const auto& c : cases) {
    VideoMemory vm;
    // The pattern's byte 0 is 0, as in fresh memory, so this mark reveals a decoder that clears or
    // writes before it has checked everything.
    vm.set_byte(0, 0x42);
    const VideoMemory before = vm;
    const auto error = decode_screen_image(c.file, vm, c.offset);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_FALSE(error->empty()) << c.name;
    EXPECT_EQ(vm.bytes(), before.bytes()) << c.name;
  }
}

}  // namespace
}  // namespace torv
