// Header, trailer and the body state between blocks of the encoded text;
// the inner loops over each block are in body_loops.cpp.
#include "codec/format.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "codec/body_loops.h"

namespace codec {

namespace {

constexpr std::string_view line_break = "\r\n";
constexpr std::string_view trailer_words = "kesu End N";

// Groups encoded per call of the inner loop: 16 KiB of input.
constexpr std::size_t groups_per_batch = 4096;
// Characters decoded per call of the inner loop: one "z" becomes four bytes.
constexpr std::size_t chars_per_pass = 16 * 1024;

bool is_white(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Encodes whole groups into the sink's block, with the line breaks, a batch at a time.
void write_groups(Encoder& encoder, ByteSink& out, const std::uint8_t* in, std::size_t groups) {
  const auto line_length = static_cast<std::uint32_t>(encoder.line_length);
  while (groups > 0) {
    std::size_t batch = std::min(groups, groups_per_batch);
    std::size_t most_chars = 5 * batch;
    std::uint8_t* start =
        out.room(most_chars + 2 * (most_chars / line_length + 1) + loop_overrun_bytes);
    BodyCursor at = fastest_loops().encode_groups(
        in, batch, {start, start + line_length - encoder.column}, line_length);
    encoder.column = line_length - static_cast<std::uint32_t>(at.line_end - at.next);
    encoder.encoded_count += static_cast<std::uint32_t>(at.next - start);
    out.advance_to(at.next);
    in += 4 * batch;
    groups -= batch;
  }
}

void add_byte_to_group(Encoder& encoder, ByteSink& out, std::uint8_t b) {
  encoder.group_word = (encoder.group_word << 8) | b;
  if (++encoder.group_fill < 4) return;
  const std::uint8_t group[4] = {
      static_cast<std::uint8_t>(encoder.group_word >> 24),
      static_cast<std::uint8_t>(encoder.group_word >> 16),
      static_cast<std::uint8_t>(encoder.group_word >> 8),
      static_cast<std::uint8_t>(encoder.group_word)};
  write_groups(encoder, out, group, 1);
  encoder.group_fill = 0;
}

std::string hex_text(std::uint32_t value) {
  char text[8];
  auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
  return std::string(text, end);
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
  fastest_loops().add_to_checksums(sums, bytes);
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
  std::size_t groups = (end - next) / 4;
  write_groups(encoder, out, next, groups);
  next += 4 * groups;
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
  DecodeRun run{.value = decoder.value, .digits = decoder.digits};
  for (auto chars = in.peek(); !chars.empty() && run.end == BodyEnd::end_of_input;
       chars = in.peek()) {
    const std::uint8_t* first = chars.data();
    const std::uint8_t* last = first + std::min(chars.size(), chars_per_pass);
    // The group held back from the pass before goes in front of this pass's bytes.
    std::uint8_t* held =
        out.room(sizeof decoder.last_group + 4 * (last - first) + loop_overrun_bytes);
    std::memcpy(held, decoder.last_group, decoder.held);
    std::uint8_t* const fresh = held + decoder.held;
    run.next = first;
    run.out = fresh;
    run = fastest_loops().decode_chars(run, last);
    in.skip(run.next - first);
    std::span<const std::uint8_t> decoded(fresh, run.out);
    add_to_checksums(decoder.sums, decoded);
    decoder.decoded_count += decoded.size();
    if (run.out == held) continue;
    out.advance_to(run.out - sizeof decoder.last_group);
    std::memcpy(decoder.last_group, run.out - sizeof decoder.last_group, sizeof decoder.last_group);
    decoder.held = sizeof decoder.last_group;
  }
  decoder.value = run.value;
  decoder.digits = run.digits;
  decoder.bad_character = run.bad_character;
  return run.end;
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
