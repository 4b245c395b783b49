#pragma once
// Screen image files: byte 0xFD, three little-endian words (segment 0xB800,
// offset, length), then that many bytes of screen memory from the offset.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/screen/video_memory.h"

namespace torv {

// The range is kept inside the screen memory; the header gives the range written.
std::vector<uint8_t> encode_screen_image(const VideoMemory& vm, int offset, int length);

// Copies the image's bytes into the video memory at offset (the file's own
// offset is not used). Returns a description of what is wrong with a file
// that is not a complete screen image; the video memory is then unchanged.
std::optional<std::string> decode_screen_image(std::span<const uint8_t> file,
                                               VideoMemory& vm, int offset);

}  // namespace torv
