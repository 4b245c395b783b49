// Base-85 groups, checksums, header and trailer of the encoded text.
#include "codec/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace codec {

namespace {

constexpr std::uint8_t first_digit = '!';
constexpr std::uint32_t digit_base = 85;
constexpr std::string_view line_break = "\r\n";
constexpr std::string_view trailer_words = "kesu End N";

// Groups encoded in one go into a buffer on the stack, before the line breaks go in.
constexpr std::size_t groups_per_batch = 4096;
// Room for the characters of a batch: five per group, and 8 more because
// groups are stored as whole 8-byte words.
constexpr std::size_t batch_chars = groups_per_batch * 5 + 8;

using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using U64x2 = std::uint64_t __attribute__((vector_size(16)));

bool is_white(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::uint32_t load_group(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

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
  digits += 0x2121212121;
  std::memcpy(chars, &digits, sizeof digits);
  return chars + 5;
}

// Encodes whole groups of four input bytes, four groups at a time in vector
// registers while none of them is zero; returns the end of the characters.
std::uint8_t* encode_groups(const std::uint8_t* in, std::size_t groups, std::uint8_t* chars) {
  const std::uint8_t* const end = in + groups * 4;
  for (; end - in >= 16; in += 16) {
    U32x4 w;
    std::memcpy(&w, in, sizeof w);
    w = (w >> 24) | ((w >> 8) & 0xff00) | ((w & 0xff00) << 8) | (w << 24);
    U64x2 zero = reinterpret_cast<U64x2>(w == 0);
    if ((zero[0] | zero[1]) != 0) {
      for (int i = 0; i < 4; ++i) chars = encode_group(w[i], chars);
      continue;
    }
    U32x4 q1 = w / digit_base;
    U32x4 q2 = q1 / digit_base;
    U32x4 q3 = q2 / digit_base;
    U32x4 d0 = q3 / digit_base;
    U32x4 first_four = (d0 | (q3 - d0 * digit_base) << 8 | (q2 - q3 * digit_base) << 16 |
                        (q1 - q2 * digit_base) << 24) +
                       0x21212121;
    U32x4 last = w - q1 * digit_base + first_digit;
    // Each 64-bit lane now holds one group's five characters, in order.
    auto groups01 = reinterpret_cast<U64x2>(__builtin_shufflevector(first_four, last, 0, 4, 1, 5));
    auto groups23 = reinterpret_cast<U64x2>(__builtin_shufflevector(first_four, last, 2, 6, 3, 7));
    const std::uint64_t words[4] = {groups01[0], groups01[1], groups23[0], groups23[1]};
    for (const std::uint64_t& word : words) {
      std::memcpy(chars, &word, sizeof word);
      chars += 5;
    }
  }
  for (; in != end; in += 4) chars = encode_group(load_group(in), chars);
  return chars;
}

// Writes body characters, breaking the line after every line_length-th.
void put_body_chars(Encoder& encoder, ByteSink& out, const std::uint8_t* chars, std::size_t count) {
  const auto line_length = static_cast<std::uint32_t>(encoder.line_length);
  while (count > 0) {
    std::uint32_t part =
        static_cast<std::uint32_t>(std::min<std::size_t>(count, line_length - encoder.column));
    out.put(chars, part);
    encoder.column += part;
    encoder.encoded_count += part;
    chars += part;
    count -= part;
    if (encoder.column == line_length) {
      out.put(line_break);
      encoder.encoded_count += line_break.size();
      encoder.column = 0;
    }
  }
}

void add_byte_to_group(Encoder& encoder, ByteSink& out, std::uint8_t b) {
  encoder.group_word = (encoder.group_word << 8) | b;
  if (++encoder.group_fill < 4) return;
  std::uint8_t chars[8];
  put_body_chars(encoder, out, chars, encode_group(encoder.group_word, chars) - chars);
  encoder.group_fill = 0;
}

std::string hex_text(std::uint32_t value) {
  char text[8];
  auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
  return std::string(text, end);
}

// Decoded bytes are collected on the stack, then checksummed and written in one go.
constexpr std::size_t staged_bytes = 64 * 1024;
// Input characters decoded per pass: one "z" becomes four bytes.
constexpr std::size_t chars_per_pass = staged_bytes / 4;

std::uint8_t* stage_group(std::uint32_t w, std::uint8_t* staged) {
  staged[0] = static_cast<std::uint8_t>(w >> 24);
  staged[1] = static_cast<std::uint8_t>(w >> 16);
  staged[2] = static_cast<std::uint8_t>(w >> 8);
  staged[3] = static_cast<std::uint8_t>(w);
  return staged + 4;
}

// One body character, outside the fast path for whole groups.
// Returns false when the character ends the body.
bool decode_char(Decoder& decoder, std::uint8_t c, std::uint8_t*& staged, BodyEnd& end) {
  if (c == '\r' || c == '\n') return true;
  if (c == 'x') {
    end = BodyEnd::trailer_mark;
    return false;
  }
  if (c == 'z') {
    if (decoder.digits != 0) {
      end = BodyEnd::z_inside_group;
      return false;
    }
    staged = stage_group(0, staged);
    return true;
  }
  std::uint32_t digit = c - first_digit;
  if (digit >= digit_base) {
    decoder.bad_character = c;
    end = BodyEnd::bad_character;
    return false;
  }
  decoder.value = decoder.digits == 0 ? digit : decoder.value * digit_base + digit;
  if (++decoder.digits == 5) {
    staged = stage_group(decoder.value, staged);
    decoder.value = 0;
    decoder.digits = 0;
  }
  return true;
}

// Decodes characters into `staged` until they run out or one ends the body;
// returns the end of the characters used.
const std::uint8_t* decode_chars(Decoder& decoder, const std::uint8_t* next,
                                 const std::uint8_t* last, std::uint8_t*& staged, BodyEnd& end) {
  while (next != last) {
    // Whole groups of five digits are the common case and skip the checks of decode_char.
    if (decoder.digits == 0 && last - next >= 5) {
      std::uint32_t w = 0;
      bool all_digits = true;
      for (int i = 0; i < 5; ++i) {
        std::uint32_t digit = next[i] - first_digit;
        all_digits &= digit < digit_base;
        w = w * digit_base + digit;
      }
      if (all_digits) {
        staged = stage_group(w, staged);
        next += 5;
        continue;
      }
    }
    if (!decode_char(decoder, *next++, staged, end)) break;
  }
  return next;
}

void skip_white(ByteSource& in) {
  while (is_white(in.peek_byte())) in.skip(1);
}

// Matches the characters of the word; a blank in it stands for any amount of white space.
bool read_word(ByteSource& in, std::string_view word) {
  for (char c : word) {
    if (c == ' ') {
      skip_white(in);
    } else if (in.peek_byte() == static_cast<std::uint8_t>(c)) {
      in.skip(1);
    } else {
      return false;
    }
  }
  return true;
}

// A number of 1 or more digits in the given base that fits in 32 bits, after any white space.
bool read_number(ByteSource& in, int base, std::uint32_t& number) {
  skip_white(in);
  std::uint64_t value = 0;
  bool any = false;
  for (;;) {
    int c = in.peek_byte();
    int digit = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
    if (digit < 0) break;
    in.skip(1);
    value = value * base + digit;
    if (value > UINT32_MAX) return false;
    any = true;
  }
  number = static_cast<std::uint32_t>(value);
  return any;
}

// Uses the rest of the line; false at the end of the input.
bool skip_line(ByteSource& in) {
  for (auto bytes = in.peek(); !bytes.empty(); bytes = in.peek()) {
    const void* line_feed = std::memchr(bytes.data(), '\n', bytes.size());
    if (line_feed != nullptr) {
      in.skip(static_cast<const std::uint8_t*>(line_feed) - bytes.data() + 1);
      return true;
    }
    in.skip(bytes.size());
  }
  return false;
}

// Uses the characters of the line that match the mark, stopping before the first that does not.
bool line_starts_with_mark(ByteSource& in) {
  for (char c : header_mark) {
    if (in.peek_byte() != static_cast<std::uint8_t>(c)) return false;
    in.skip(1);
  }
  return true;
}

// The rest of the header line after the mark and its blank, kept only up to
// max_header_name_bytes so that an endless line costs no memory; empty when
// it is longer. The source is left after the line.
std::string read_header_name(ByteSource& in) {
  if (in.peek_byte() == ' ') in.skip(1);
  std::string name;
  bool too_long = false;
  for (auto bytes = in.peek(); !bytes.empty(); bytes = in.peek()) {
    const auto* line_feed =
        static_cast<const std::uint8_t*>(std::memchr(bytes.data(), '\n', bytes.size()));
    std::size_t piece = line_feed == nullptr ? bytes.size() : line_feed - bytes.data();
    // One byte more than the longest name, for the carriage return of the line end.
    std::size_t room = max_header_name_bytes + 1 - name.size();
    too_long |= piece > room;
    name.append(bytes.begin(), bytes.begin() + std::min(piece, room));
    in.skip(line_feed == nullptr ? piece : piece + 1);
    if (line_feed != nullptr) break;
  }
  auto last = name.find_last_not_of(" \t\r");
  name.erase(last == std::string::npos ? 0 : last + 1);
  if (too_long || name.size() > max_header_name_bytes) return {};
  return name;
}

bool is_sane_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.size() <= max_file_name_bytes &&
         std::none_of(name.begin(), name.end(), [](char c) {
           auto code = static_cast<unsigned char>(c);
           return code < ' ' || code == 127;
         });
}

}  // namespace

void add_to_checksums(Checksums& sums, std::span<const std::uint8_t> bytes) {
  std::uint32_t e = 0;
  std::uint32_t s = 0;
  for (std::uint8_t b : bytes) {
    e ^= b;
    s += b;
  }
  sums.e ^= e;
  sums.s += s + static_cast<std::uint32_t>(bytes.size());

  // R is a chain of one rotation and one addition per byte. Rotating left by
  // one doubles modulo 2^32 - 1, so while no addition wraps past 2^32, eight
  // steps come to rotl(R, 8) + (the bytes weighted 128, 64, .. 1), modulo
  // 2^32 - 1. An addition that wraps leaves a value below 255, which the rest
  // of the eight steps cannot raise to 2^17; so a result from 2^17 up to (not
  // including) 2^32 - 1, the other form of 0, is exact. Any other result is
  // redone byte by byte.
  std::uint32_t r = sums.r;
  const std::uint8_t* next = bytes.data();
  const std::uint8_t* const end = next + bytes.size();
  for (; end - next >= 8; next += 8) {
    std::uint32_t weighted = 0;
    for (int i = 0; i < 8; ++i) weighted = 2 * weighted + next[i];
    std::uint32_t quick = std::rotl(r, 8) + weighted;
    quick += quick < weighted;
    constexpr std::uint32_t least_exact = 1u << 17;
    if (quick - least_exact < UINT32_MAX - least_exact) {
      r = quick;
    } else {
      for (int i = 0; i < 8; ++i) r = std::rotl(r, 1) + next[i];
    }
  }
  for (; next != end; ++next) r = std::rotl(r, 1) + *next;
  sums.r = r;
}

void write_header(ByteSink& out, std::string_view name) {
  out.put(header_mark);
  out.put(" ");
  out.put(name);
  out.put(line_break);
}

void encode_bytes(Encoder& encoder, std::span<const std::uint8_t> bytes, ByteSink& out) {
  encoder.sums.count += static_cast<std::uint32_t>(bytes.size());
  add_to_checksums(encoder.sums, bytes);
  const std::uint8_t* next = bytes.data();
  const std::uint8_t* const end = next + bytes.size();
  while (encoder.group_fill != 0 && next != end) add_byte_to_group(encoder, out, *next++);
  std::uint8_t chars[batch_chars];
  while (end - next >= 4) {
    std::size_t groups = std::min<std::size_t>((end - next) / 4, groups_per_batch);
    put_body_chars(encoder, out, chars, encode_groups(next, groups, chars) - chars);
    next += groups * 4;
  }
  while (next != end) add_byte_to_group(encoder, out, *next++);
}

void finish_encoding(Encoder& encoder, ByteSink& out) {
  if (encoder.group_fill != 0) {
    constexpr std::uint8_t fill[3] = {};
    std::size_t fill_count = 4 - encoder.group_fill;
    add_to_checksums(encoder.sums, {fill, fill_count});
    for (std::size_t i = 0; i < fill_count; ++i) add_byte_to_group(encoder, out, 0);
  }
  const Checksums& sums = encoder.sums;
  out.put(line_break);
  out.put("xkesu End N " + std::to_string(sums.count) + " " + hex_text(sums.count) + " E " +
          hex_text(sums.e) + " S " + hex_text(sums.s) + " R " + hex_text(sums.r));
  out.put(line_break);
  out.put("\n");
}

std::optional<std::string> scan_header(ByteSource& in) {
  while (!line_starts_with_mark(in)) {
    if (!skip_line(in)) return std::nullopt;
  }
  return read_header_name(in);
}

std::string local_name(std::string_view header_name) {
  auto last_separator = header_name.find_last_of("/\\:");
  std::string_view name = last_separator == std::string_view::npos
                              ? header_name
                              : header_name.substr(last_separator + 1);
  if (!is_sane_file_name(name)) return {};
  return std::string(name);
}

BodyEnd decode_body(Decoder& decoder, ByteSource& in, ByteSink& out) {
  BodyEnd end = BodyEnd::end_of_input;
  // The group held back from the pass before goes in front of this pass's bytes.
  std::uint8_t staged[sizeof decoder.last_group + staged_bytes];
  for (auto chars = in.peek(); !chars.empty() && end == BodyEnd::end_of_input; chars = in.peek()) {
    std::memcpy(staged, decoder.last_group, decoder.held);
    std::uint8_t* const fresh = staged + decoder.held;
    std::uint8_t* staged_end = fresh;
    const std::uint8_t* first = chars.data();
    const std::uint8_t* last = first + std::min(chars.size(), chars_per_pass);
    in.skip(decode_chars(decoder, first, last, staged_end, end) - first);
    std::span<const std::uint8_t> decoded(fresh, staged_end);
    add_to_checksums(decoder.sums, decoded);
    decoder.decoded_count += decoded.size();
    if (staged_end == staged) continue;
    out.put(staged, staged_end - staged - sizeof decoder.last_group);
    std::memcpy(decoder.last_group, staged_end - sizeof decoder.last_group,
                sizeof decoder.last_group);
    decoder.held = sizeof decoder.last_group;
  }
  return end;
}

std::optional<Trailer> read_trailer(ByteSource& in) {
  Trailer trailer;
  bool complete = read_word(in, trailer_words) && read_number(in, 10, trailer.count) &&
                  read_number(in, 16, trailer.count_hex) && read_word(in, " E") &&
                  read_number(in, 16, trailer.e) && read_word(in, " S") &&
                  read_number(in, 16, trailer.s) && read_word(in, " R") &&
                  read_number(in, 16, trailer.r);
  if (!complete) return std::nullopt;
  return trailer;
}

std::size_t fill_bytes(const Trailer& trailer) { return (4 - trailer.count % 4) % 4; }

bool trailer_agrees(const Trailer& trailer, const Decoder& decoded) {
  std::size_t fill = fill_bytes(trailer);
  const std::uint8_t* group_end = std::end(decoded.last_group);
  bool fill_is_zero =
      std::all_of(group_end - fill, group_end, [](std::uint8_t b) { return b == 0; });
  // N is 32 bits wide, so for files of 4 GiB and more it is the length modulo 2^32.
  bool length_agrees = decoded.decoded_count >= fill &&
                       static_cast<std::uint32_t>(decoded.decoded_count - fill) == trailer.count;
  return trailer.count == trailer.count_hex && trailer.e == decoded.sums.e &&
         trailer.s == decoded.sums.s && trailer.r == decoded.sums.r && fill_is_zero &&
         length_agrees;
}

void write_last_group(Decoder& decoder, ByteSink& out, std::size_t fill) {
  out.put(decoder.last_group, decoder.held - std::min(fill, decoder.held));
  decoder.held = 0;
}

}  // namespace codec
