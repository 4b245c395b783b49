// Screen image files: a copy of part of the screen memory behind a 7-byte
// header.
//
//   byte 0     0xFD
//   bytes 1-2  segment 0xB800, little-endian
//   bytes 3-4  offset of the first byte in the screen memory
//   bytes 5-6  length in bytes
//   then the bytes themselves
//
// A whole screen is offset 0, length 16384: 16391 bytes in all.

#include "machine/graphics/screen_image.h"

#include <algorithm>
#include <cstdint>

namespace torv {
namespace {

constexpr uint8_t image_marker = 0xFD;
constexpr int video_segment = 0xB800;
constexpr size_t header_size = 7;

void put_word(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

int word_at(std::span<const uint8_t> file, size_t at) { return file[at] | (file[at + 1] << 8); }

}  // namespace

// The range is kept inside the screen memory; the header records the range
// actually written.
std::vector<uint8_t> encode_screen_image(const VideoMemory& vm, int offset, int length) {
  offset = std::clamp(offset, 0, VideoMemory::size);
  length = std::clamp(length, 0, VideoMemory::size - offset);
  std::vector<uint8_t> out{image_marker};
  out.reserve(header_size + length);
  put_word(out, video_segment);
  put_word(out, offset);
  put_word(out, length);
  out.insert(out.end(), vm.bytes().begin() + offset, vm.bytes().begin() + offset + length);
  return out;
}

// Bytes after the data (such as an end-of-file mark) are ignored.
std::optional<std::string> decode_screen_image(std::span<const uint8_t> file, VideoMemory& vm,
                                               int offset) {
  if (file.size() < header_size) {
    return "not a screen image: " + std::to_string(file.size()) + " bytes, shorter than its header";
  }
  if (file[0] != image_marker) return "not a screen image: the first byte is not 0xFD";
  const int length = word_at(file, 5);
  if (offset < 0 || offset > VideoMemory::size - length) {
    return "the image's " + std::to_string(length) +
           " bytes do not fit in the screen memory from offset " + std::to_string(offset);
  }
  if (file.size() - header_size < static_cast<size_t>(length)) {
    return "the screen image is cut short: " + std::to_string(file.size() - header_size) + " of " +
           std::to_string(length) + " bytes";
  }
  std::copy_n(file.begin() + header_size, length, vm.bytes().begin() + offset);
  return std::nullopt;
}

}  // namespace torv
