// Base-85 groups, line breaks and checksums, a block at a time.
//
// The vector types are the compiler's own (GCC and Clang vector extensions):
// the same source becomes AVX2 code in one variant and SSE2 code in the
// other. Words are loaded from memory as they lie, so the code assumes a
// little-endian processor, as every x86-64 is.
#include "codec/body_loops.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace codec {

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::uint8_t first_digit = '!';
constexpr std::uint32_t digit_base = 85;

using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U8x32 = std::uint8_t __attribute__((vector_size(32)));
using U16x16 = std::uint16_t __attribute__((vector_size(32)));
using U32x8 = std::uint32_t __attribute__((vector_size(32)));
using U64x4 = std::uint64_t __attribute__((vector_size(32)));

std::uint32_t load_group(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void store_word(std::uint8_t* at, std::uint64_t word) { std::memcpy(at, &word, sizeof word); }

// Writes the characters of one group at `chars` (8 bytes of room); returns their end.
std::uint8_t* encode_group(std::uint32_t w, std::uint8_t* chars) {
  if (w == 0) {
    *chars = 'z';
    return chars + 1;
  }
  std::uint64_t digits = 0;
  for (int i = 0; i < 5; ++i) {
    digits = digits << 8 | (w % digit_base);
    w /= digit_base;
  }
  // The first digit ends up in the lowest byte, so the word stores the characters in order.
  store_word(chars, digits + 0x2121212121);
  return chars + 5;
}

// Whether a variant takes the vector steps over eight groups (encoding) or
// six (decoding). The AVX2 variant does. SSE2, which every x86-64 has,
// lacks vector division and byte shuffles: the compiler would build those
// element by element, slower than the steps of one group at a time.
enum class VectorSteps { no, yes };

// Eight groups, the first byte of each the most significant.
U32x8 load_groups(const std::uint8_t* bytes) {
  U8x32 b;
  std::memcpy(&b, bytes, sizeof b);
  return reinterpret_cast<U32x8>(__builtin_shufflevector(b, b, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9,
                                                         8, 15, 14, 13, 12, 19, 18, 17, 16, 23,
                                                         22, 21, 20, 27, 26, 25, 24, 31, 30, 29,
                                                         28));
}

bool has_zero_group(U32x8 w) {
  auto zero = reinterpret_cast<U64x4>(w == 0);
  return (zero[0] | zero[1] | zero[2] | zero[3]) != 0;
}

// Writes the 40 characters of eight groups, none of them zero; returns their end.
std::uint8_t* encode_eight_groups(U32x8 w, std::uint8_t* chars) {
  // Two digits at a time: w = q * 85^2 + low, q = d0 * 85^2 + middle, and
  // middle and low, each below 85^2, are d1 d2 and d3 d4. Those two go
  // through the 16-bit lanes together, middle in the low half of each group.
  constexpr std::uint32_t two_digits = digit_base * digit_base;
  U32x8 q = w / two_digits;
  U32x8 low = w - q * two_digits;
  U32x8 d0 = q / two_digits;
  U32x8 middle = q - d0 * two_digits;
  auto pairs = reinterpret_cast<U16x16>(middle | low << 16);
  U16x16 high_digits = pairs / digit_base;
  U16x16 low_digits = pairs - high_digits * digit_base;
  // Each 16-bit lane holds a digit below 85 in its low byte, so the bytes
  // of a group are d1 d2 d3 d4.
  auto d1_to_d4 = reinterpret_cast<U32x8>(high_digits | low_digits << 8) + 0x21212121;
  U32x8 first_four = (d0 + first_digit) | d1_to_d4 << 8;
  U32x8 last = d1_to_d4 >> 24;
  // Each 64-bit lane: one group's five characters in order and three spare
  // bytes. The interleaving stays within the halves of the registers, so
  // `low_groups` holds groups 0, 1, 4, 5 and `high_groups` 2, 3, 6, 7.
  auto low_groups = reinterpret_cast<U8x32>(
      __builtin_shufflevector(first_four, last, 0, 8, 1, 9, 4, 12, 5, 13));
  auto high_groups = reinterpret_cast<U8x32>(
      __builtin_shufflevector(first_four, last, 2, 10, 3, 11, 6, 14, 7, 15));
  // The ten characters of each pair of groups together at the start of a
  // half; the halves then go out in order, each covering the spare bytes of
  // the one before.
  constexpr U8x32 zero = {};
  U8x32 low_pairs = __builtin_shufflevector(low_groups, zero, 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 32,
                                            32, 32, 32, 32, 32, 16, 17, 18, 19, 20, 24, 25, 26, 27,
                                            28, 32, 32, 32, 32, 32, 32);
  U8x32 high_pairs = __builtin_shufflevector(high_groups, zero, 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 32,
                                             32, 32, 32, 32, 32, 16, 17, 18, 19, 20, 24, 25, 26,
                                             27, 28, 32, 32, 32, 32, 32, 32);
  const U8x16 halves[4] = {
      __builtin_shufflevector(low_pairs, low_pairs, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                              14, 15),
      __builtin_shufflevector(high_pairs, high_pairs, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                              14, 15),
      __builtin_shufflevector(low_pairs, low_pairs, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                              28, 29, 30, 31),
      __builtin_shufflevector(high_pairs, high_pairs, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                              27, 28, 29, 30, 31)};
  for (const U8x16& half : halves) {
    std::memcpy(chars, &half, sizeof half);
    chars += 10;
  }
  return chars;
}

// Puts a line break at every line end the characters have reached or passed,
// moving the characters after it two places on. They are at most the 40 of
// the last eight groups, and the six spare bytes after them.
BodyCursor break_lines(BodyCursor at, std::uint32_t line_length) {
  while (at.next >= at.line_end) {
    std::uint8_t after[48];
    std::memcpy(after, at.line_end, sizeof after);
    std::memcpy(at.line_end + 2, after, sizeof after);
    at.line_end[0] = '\r';
    at.line_end[1] = '\n';
    at.next += 2;
    at.line_end += line_length + 2;
  }
  return at;
}

// R over a block of sixteen bytes, given the bytes weighted 2^15, 2^14 .. 1.
//
// R is a chain of one rotation and one addition per byte. Rotating left by
// one doubles modulo 2^32 - 1, and an addition modulo 2^32 comes out one
// less than modulo 2^32 - 1 exactly when it wraps. So over sixteen bytes
// without a wrap R becomes rotl(R, 16) + weighted, modulo 2^32 - 1. A wrap
// leaves R below 256 (less than the byte just added), and the at most
// fifteen steps after it, each doubling R and adding a byte, keep it below
// 2^24 and bring no second wrap; the quick sum is then ahead of R by at most
// 2^15, so below 2^25. A quick sum from 2^25 up to (not including)
// 2^32 - 1, the other form of 0, is therefore exact; any other, about one
// block in 128 for random bytes, is redone byte by byte.
std::uint32_t add_sixteen_to_r(std::uint32_t r, std::uint32_t weighted,
                               const std::uint8_t* block) {
  constexpr std::uint32_t least_exact = 1u << 25;
  std::uint32_t quick = std::rotl(r, 16) + weighted;
  if (quick - least_exact < UINT32_MAX - least_exact) [[likely]]
    return quick;
  for (int i = 0; i < 16; ++i) r = std::rotl(r, 1) + block[i];
  return r;
}

constexpr std::size_t vector_chars = 32;

// The high bit of every byte lane that is not a digit "!" .. "u", from
// additions within each lane: a comparison of 32 bytes would be built byte
// by byte for SSE2.
U64x4 non_digit_lanes(U8x32 chars) {
  U8x32 low7 = chars & 0x7f;
  U8x32 from_first = low7 + (0x80 - first_digit);            // high bit: at least "!"
  U8x32 past_last = low7 + (0x80 - first_digit - digit_base);  // high bit: beyond "u"
  return reinterpret_cast<U64x4>(~(from_first & ~past_last & ~chars) & 0x80);
}

// The first byte lane that is set; 32 when none is.
int first_set_lane(U64x4 lanes) {
  for (int i = 0; i < 4; ++i) {
    if (lanes[i] != 0) return 8 * i + std::countr_zero(lanes[i]) / 8;
  }
  return vector_chars;
}

// The group of five digits at `chars`: d0 * 85^4 + (d1 * 85 + d2) * 85^2 +
// d3 * 85 + d4, modulo 2^32 (reads 8 bytes).
std::uint32_t group_value(const std::uint8_t* chars) {
  std::uint64_t word;
  std::memcpy(&word, chars, sizeof word);
  std::uint64_t d = word - 0x2121212121;
  auto d1_to_d4 = static_cast<std::uint32_t>(d >> 8);
  // Two 16-bit lanes, d1 * 85 + d2 and d3 * 85 + d4; neither reaches 2^16.
  std::uint32_t pairs = (d1_to_d4 & 0x00ff00ff) * digit_base + ((d1_to_d4 >> 8) & 0x00ff00ff);
  return static_cast<std::uint32_t>(d & 0xff) * 52200625u + (pairs & 0xffff) * 7225u +
         (pairs >> 16);
}

std::uint8_t* put_group(std::uint32_t w, std::uint8_t* out) {
  std::uint32_t most_significant_first = __builtin_bswap32(w);
  std::memcpy(out, &most_significant_first, sizeof most_significant_first);
  return out + 4;
}

// Decodes six groups of digits at `chars` (reads 31 bytes) into 24 bytes at
// `out` (writes 28); returns their end. Each half of the registers takes
// three groups, the second half from chars + 15.
std::uint8_t* decode_six_groups(const std::uint8_t* chars, std::uint8_t* out) {
  U8x16 first_three, second_three;
  std::memcpy(&first_three, chars, sizeof first_three);
  std::memcpy(&second_three, chars + 15, sizeof second_three);
  U8x32 d = __builtin_shufflevector(first_three, second_three, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                    27, 28, 29, 30, 31) -
            first_digit;
  // Lane j (32 bits) of each half of one vector: d1 .. d4 of group j; of the
  // other: d0 of group j alone. Lane 3 of each half stays 0.
  constexpr U8x32 zero = {};
  U8x32 d1_to_d4 = __builtin_shufflevector(d, zero, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 32, 32,
                                           32, 32, 17, 18, 19, 20, 22, 23, 24, 25, 27, 28, 29, 30,
                                           32, 32, 32, 32);
  U8x32 d0 = __builtin_shufflevector(d, zero, 0, 32, 32, 32, 5, 32, 32, 32, 10, 32, 32, 32, 32, 32,
                                     32, 32, 16, 32, 32, 32, 21, 32, 32, 32, 26, 32, 32, 32, 32, 32,
                                     32, 32);
  auto digit_pairs = reinterpret_cast<U16x16>(d1_to_d4);
  auto pairs = reinterpret_cast<U32x8>((digit_pairs & 0xff) * digit_base + (digit_pairs >> 8));
  U32x8 w = reinterpret_cast<U32x8>(d0) * 52200625u + (pairs & 0xffff) * 7225u + (pairs >> 16);
  auto bytes = reinterpret_cast<U8x32>(w);
  U8x32 most_significant_first =
      __builtin_shufflevector(bytes, bytes, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 19,
                              18, 17, 16, 23, 22, 21, 20, 27, 26, 25, 24, 31, 30, 29, 28);
  U8x16 first_bytes = __builtin_shufflevector(most_significant_first, most_significant_first, 0, 1,
                                              2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  U8x16 second_bytes =
      __builtin_shufflevector(most_significant_first, most_significant_first, 16, 17, 18, 19, 20,
                              21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  std::memcpy(out, &first_bytes, sizeof first_bytes);
  std::memcpy(out + 12, &second_bytes, sizeof second_bytes);
  return out + 24;
}

// The characters of a piece of the body at most, compacted to digits alone.
constexpr std::size_t piece_chars = 4096;
// Each "z" becomes five digits; and room for the whole-vector stores past the end.
constexpr std::size_t compacted_bytes = 5 * piece_chars + 2 * vector_chars;

struct Compacted {
  const std::uint8_t* next;  // the first character not used
  std::uint8_t* end;         // the end of the digits
};

// Copies the digits of the characters from `next` on to `digits`, leaving out
// line breaks and writing a "z" at a group's start as its five digits "!!!!!"
// (both are four zero bytes), while whole vectors of characters are left of
// the piece. Stops before any other character: the caller takes it.
Compacted compact_digits(const std::uint8_t* next, const std::uint8_t* piece_end,
                         std::uint8_t* digits) {
  std::uint8_t* end = digits;
  while (piece_end - next >= static_cast<std::ptrdiff_t>(vector_chars)) {
    U8x32 chars;
    std::memcpy(&chars, next, sizeof chars);
    std::memcpy(end, &chars, sizeof chars);
    int taken = first_set_lane(non_digit_lanes(chars));
    next += taken;
    end += taken;
    if (taken == static_cast<int>(vector_chars)) continue;
    if (*next == '\r' || *next == '\n') {
      ++next;
    } else if (*next == 'z' && (end - digits) % 5 == 0) {
      std::memcpy(end, "!!!!!!!!", 8);
      end += 5;
      ++next;
    } else {
      break;
    }
  }
  return {next, end};
}

// One character, outside the vectors: the end of a line, a group's start,
// a piece's last characters, and the character that ends the body.
// Returns whether the body goes on.
bool decode_one_char(DecodeRun& run) {
  std::uint8_t c = *run.next++;
  if (c == '\r' || c == '\n') return true;
  if (c == 'x') {
    run.end = BodyEnd::trailer_mark;
    return false;
  }
  if (c == 'z') {
    if (run.digits != 0) {
      run.end = BodyEnd::z_inside_group;
      return false;
    }
    run.out = put_group(0, run.out);
    return true;
  }
  std::uint32_t digit = c - first_digit;
  if (digit >= digit_base) {
    run.bad_character = c;
    run.end = BodyEnd::bad_character;
    return false;
  }
  run.value = run.digits == 0 ? digit : run.value * digit_base + digit;
  if (++run.digits == 5) {
    run.out = put_group(run.value, run.out);
    run.value = 0;
    run.digits = 0;
  }
  return true;
}

void checksums_loop(Checksums& sums, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  const std::uint8_t* const end = next + bytes.size();
  U64x4 e_lanes = {};
  U32x8 s_lanes = {};
  std::uint32_t r = sums.r;
  for (; end - next >= 32; next += 32) {
    // Sixteen pairs of bytes; the earlier byte of each is the low one.
    U16x16 pairs;
    std::memcpy(&pairs, next, sizeof pairs);
    e_lanes ^= reinterpret_cast<U64x4>(pairs);
    U16x16 earlier = pairs & 0xff;
    U16x16 later = pairs >> 8;
    auto pair_sums = reinterpret_cast<U32x8>(earlier + later);
    s_lanes += (pair_sums & 0xffff) + (pair_sums >> 16);
    // The weighted sums of two, four and eight bytes, then of each sixteen.
    auto twos = reinterpret_cast<U32x8>((earlier << 1) + later);
    auto fours = reinterpret_cast<U64x4>(((twos & 0xffff) << 2) + (twos >> 16));
    U64x4 eights = ((fours & 0xffffffff) << 4) + (fours >> 32);
    U64x4 sixteens = (eights << 8) + __builtin_shufflevector(eights, eights, 1, 0, 3, 2);
    r = add_sixteen_to_r(r, static_cast<std::uint32_t>(sixteens[0]), next);
    r = add_sixteen_to_r(r, static_cast<std::uint32_t>(sixteens[2]), next + 16);
  }
  std::uint64_t e_word = e_lanes[0] ^ e_lanes[1] ^ e_lanes[2] ^ e_lanes[3];
  e_word ^= e_word >> 32;
  e_word ^= e_word >> 16;
  e_word ^= e_word >> 8;
  std::uint32_t e = e_word & 0xff;
  std::uint32_t s = 0;
  for (int i = 0; i < 8; ++i) s += s_lanes[i];
  for (; next != end; ++next) {
    e ^= *next;
    s += *next;
    r = std::rotl(r, 1) + *next;
  }
  sums.e ^= e;
  sums.s += s + static_cast<std::uint32_t>(bytes.size());
  sums.r = r;
}

template <VectorSteps steps>
BodyCursor encode_loop(const std::uint8_t* in, std::size_t groups, BodyCursor at,
                       std::uint32_t line_length) {
  const std::uint8_t* const end = in + groups * 4;
  for (; steps == VectorSteps::yes && end - in >= 32; in += 32) {
    U32x8 w = load_groups(in);
    if (has_zero_group(w)) {
      for (int i = 0; i < 8; ++i) at.next = encode_group(w[i], at.next);
    } else {
      at.next = encode_eight_groups(w, at.next);
    }
    at = break_lines(at, line_length);
  }
  for (; in != end; in += 4) {
    at.next = encode_group(load_group(in), at.next);
    at = break_lines(at, line_length);
  }
  return at;
}

template <VectorSteps steps>
DecodeRun decode_loop(DecodeRun run, const std::uint8_t* last) {
  // The digits of a piece, in registers' reach rather than behind `run`.
  std::uint8_t digits[compacted_bytes];
  while (run.next != last) {
    // Whole groups go through the vectors; a group begun before the piece
    // was, or the character that stopped it, go one character at a time.
    if (run.digits != 0 || last - run.next < static_cast<std::ptrdiff_t>(vector_chars)) {
      if (!decode_one_char(run)) return run;
      continue;
    }
    const std::uint8_t* piece_end =
        run.next + std::min<std::ptrdiff_t>(last - run.next, piece_chars);
    Compacted piece = compact_digits(run.next, piece_end, digits);
    const std::uint8_t* group = digits;
    std::uint8_t* out = run.out;
    for (; steps == VectorSteps::yes && piece.end - group >= 30; group += 30)
      out = decode_six_groups(group, out);
    for (; piece.end - group >= 5; group += 5) out = put_group(group_value(group), out);
    run.out = out;
    for (; group != piece.end; ++group) {
      std::uint32_t digit = *group - first_digit;
      run.value = run.digits++ == 0 ? digit : run.value * digit_base + digit;
    }
    run.next = piece.next;
    // Stopped at a character the vectors do not take, with vectors left to take.
    bool stopped = piece_end - run.next >= static_cast<std::ptrdiff_t>(vector_chars);
    if (stopped && !decode_one_char(run)) return run;
  }
  return run;
}

// Each loop compiled for any x86-64, and for AVX2; flatten compiles every
// helper into each variant.
[[gnu::flatten]] void add_to_checksums_x86_64(Checksums& sums,
                                              std::span<const std::uint8_t> bytes) {
  checksums_loop(sums, bytes);
}
[[gnu::flatten, gnu::target("avx2")]] void add_to_checksums_avx2(
    Checksums& sums, std::span<const std::uint8_t> bytes) {
  checksums_loop(sums, bytes);
}
[[gnu::flatten]] BodyCursor encode_groups_x86_64(const std::uint8_t* in, std::size_t groups,
                                                 BodyCursor at, std::uint32_t line_length) {
  return encode_loop<VectorSteps::no>(in, groups, at, line_length);
}
[[gnu::flatten, gnu::target("avx2")]] BodyCursor encode_groups_avx2(
    const std::uint8_t* in, std::size_t groups, BodyCursor at, std::uint32_t line_length) {
  return encode_loop<VectorSteps::yes>(in, groups, at, line_length);
}
[[gnu::flatten]] DecodeRun decode_chars_x86_64(DecodeRun run, const std::uint8_t* last) {
  return decode_loop<VectorSteps::no>(run, last);
}
[[gnu::flatten, gnu::target("avx2")]] DecodeRun decode_chars_avx2(DecodeRun run,
                                                                  const std::uint8_t* last) {
  return decode_loop<VectorSteps::yes>(run, last);
}

constexpr BodyLoops variants[] = {
    {"x86-64", add_to_checksums_x86_64, encode_groups_x86_64, decode_chars_x86_64},
    {"AVX2", add_to_checksums_avx2, encode_groups_avx2, decode_chars_avx2},
};

}  // namespace

std::span<const BodyLoops> runnable_loops() {
  return {variants, __builtin_cpu_supports("avx2") ? 2u : 1u};
}

const BodyLoops& fastest_loops() { return runnable_loops().back(); }

}  // namespace codec
