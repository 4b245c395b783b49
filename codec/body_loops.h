// The inner loops of the body: bytes to characters with their line breaks,
// characters to bytes, and the checksums. They carry the programs' speed.
//
// Each loop keeps its state in local variables while it runs (a byte store
// could otherwise alias any state held behind a pointer, and the compiler
// would reload it after every character) and writes straight into the
// output block. Each is compiled twice from the same source, for any x86-64
// and for processors with AVX2; format.cpp calls the fastest this processor
// runs, with the room the output block has, and keeps the state between
// calls. The tests run every variant the processor can.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "codec/format.h"

namespace codec {

// Bytes the loops may write past the end they return.
constexpr std::size_t loop_overrun_bytes = 64;

// Where the encoder writes: its next character and the end of the current
// line, where the next line break goes.
struct BodyCursor {
  std::uint8_t* next;
  std::uint8_t* line_end;
};

// The decoder between two calls: where it reads and writes, the digits of an
// unfinished group, and why it stopped (end_of_input: the characters ran out).
struct DecodeRun {
  const std::uint8_t* next = nullptr;
  std::uint8_t* out = nullptr;
  std::uint32_t value = 0;  // v
  int digits = 0;           // k, 0-4
  BodyEnd end = BodyEnd::end_of_input;
  std::uint8_t bad_character = 0;
};

struct BodyLoops {
  std::string_view processor;  // what the variant was compiled for
  // E, S and R over the bytes (the count N is the caller's).
  void (*add_to_checksums)(Checksums& sums, std::span<const std::uint8_t> bytes);
  // Writes whole groups of four bytes as "z" or five digits, with a line
  // break (carriage return, line feed) at each line end; the line after a
  // break ends line_length characters later.
  BodyCursor (*encode_groups)(const std::uint8_t* in, std::size_t groups, BodyCursor at,
                              std::uint32_t line_length);
  // Decodes the characters up to `last`, writing four bytes for every group,
  // and stops after an "x", a misplaced "z" or a refused character.
  DecodeRun (*decode_chars)(DecodeRun run, const std::uint8_t* last);
};

// The variants this processor runs, the one for any x86-64 first and the fastest last.
std::span<const BodyLoops> runnable_loops();
const BodyLoops& fastest_loops();

}  // namespace codec
