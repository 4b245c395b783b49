// The encoded text format that kesu writes and usek reads.
//
// The text is a header line "xkesu Begin <name>", a body in which every four
// bytes (the last group padded with zero bytes) become five base-85 digits
// "!" .. "u", or the single "z" for four zero bytes, broken into lines of
// `line_length` characters, then an empty or closing line end, the trailer
// line "xkesu End N <n> <n hex> E <e> S <s> R <r>" and one more line feed.
// N counts the input bytes; E (xor), S (sum of byte + 1) and R (rotate left,
// then add) run over the input and its fill bytes.
//
// kesu calls write_header, encode_bytes for each block it reads and
// finish_encoding. usek calls scan_header, decode_body and read_trailer in
// turn on one ByteSource, with its prompts in between, and then
// write_last_group with what the trailer said.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codec/stream.h"

namespace codec {

constexpr int default_line_length = 78;
constexpr int short_line_length = 60;
constexpr int min_line_length = 4;
constexpr int max_line_length = 251;
constexpr std::string_view header_mark = "xkesu Begin";
constexpr std::size_t max_header_name_bytes = 4096;
constexpr std::size_t max_file_name_bytes = 255;

struct Checksums {
  std::uint32_t count = 0;  // N: input bytes, fill bytes not counted
  std::uint32_t e = 0;
  std::uint32_t s = 0;
  std::uint32_t r = 0;
};

// Runs E, S and R (not N) over the bytes.
void add_to_checksums(Checksums& sums, std::span<const std::uint8_t> bytes);

struct Encoder {
  int line_length = default_line_length;
  Checksums sums;
  std::uint32_t group_word = 0;
  int group_fill = 0;               // bytes held in group_word, 0-3
  std::uint32_t column = 0;         // characters on the current body line
  std::uint32_t encoded_count = 0;  // body characters and their line breaks
};

void write_header(ByteSink& out, std::string_view name);
void encode_bytes(Encoder& encoder, std::span<const std::uint8_t> bytes, ByteSink& out);
// Pads the last group and writes the line end, the trailer and the final line feed.
void finish_encoding(Encoder& encoder, ByteSink& out);

// The name in the first line that begins with "xkesu Begin": the rest of
// that line after the mark and one blank, without trailing blanks and the
// line end. Empty for a header without a name, and for one whose name is
// longer than any path (max_header_name_bytes), which is read no further.
// Nothing when the input has no header. Leaves the source at the start of
// the line after the header.
std::optional<std::string> scan_header(ByteSource& in);

// The part of a header name usek may write to: what follows its last "/",
// "\" or ":". Empty when that is not a sane file name: empty, "." or "..",
// longer than 255 bytes or holding a control character (an escape sequence
// must reach neither the terminal nor the file system).
std::string local_name(std::string_view header_name);

enum class BodyEnd { trailer_mark, end_of_input, z_inside_group, bad_character };

struct Decoder {
  std::uint32_t value = 0;          // v: digits of the current group so far
  int digits = 0;                   // k: 0-4
  Checksums sums;                   // E, S, R of every byte decoded
  std::uint64_t decoded_count = 0;  // bytes decoded, the fill bytes included
  // The last group decoded so far. It is held back from the output because
  // only the trailer tells how many of its bytes belong to the file.
  std::uint8_t last_group[4] = {};
  std::size_t held = 0;             // bytes of last_group not yet written, 0 or 4
  std::uint8_t bad_character = 0;   // the refused character after BodyEnd::bad_character
};

// Decodes body characters into `out` up to and including the "x" that starts
// the trailer, the end of the input or the first character that is refused.
// The last group stays in the decoder until write_last_group.
BodyEnd decode_body(Decoder& decoder, ByteSource& in, ByteSink& out);

struct Trailer {
  std::uint32_t count = 0;
  std::uint32_t count_hex = 0;
  std::uint32_t e = 0;
  std::uint32_t s = 0;
  std::uint32_t r = 0;
};

// Reads the trailer from just after its "x"; nothing when it is incomplete.
std::optional<Trailer> read_trailer(ByteSource& in);
// Whether the trailer describes the decoded bytes: its two counts agree, its
// checksums match, and its count is the decoded length less the fill bytes
// of the last group, which are zero. Call before write_last_group.
bool trailer_agrees(const Trailer& trailer, const Decoder& decoded);
// The zero bytes the encoder added to complete the last group of a file of
// the trailer's length, 0-3.
std::size_t fill_bytes(const Trailer& trailer);
// Writes the group held back by decode_body without its last `fill` bytes:
// fill_bytes(trailer) for a file that checks good, so that exactly its own
// bytes come back; 0 otherwise, so that nothing decoded is lost.
void write_last_group(Decoder& decoder, ByteSink& out, std::size_t fill);

}  // namespace codec
