// The inner loops of every variant this processor runs (the one for any
// x86-64 as well as the fastest), against the byte-by-byte definitions:
// checksums, encoded characters with their line breaks, and decoding up to
// the character that ends the body.
#include "codec/body_loops.h"
#include "codec/tests/reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace codec {

// Test names and messages name a variant by its processor.
void PrintTo(const BodyLoops& loops, std::ostream* out) { *out << loops.processor; }

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes random_bytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

class Loops : public testing::TestWithParam<BodyLoops> {};

std::string variant_name(const testing::TestParamInfo<BodyLoops>& info) {
  std::string name(info.param.processor);
  std::erase(name, '-');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Processors, Loops, testing::ValuesIn(runnable_loops()), variant_name);

TEST_P(Loops, ChecksumsAgreeWithTheDefinition) {
  std::vector<Bytes> files = {random_bytes(5000, 1), Bytes(600, 0xff), Bytes(600, 0),
                              Bytes(600, 0x80)};
  // Runs of 0xff wrap R past 2^32 at every place of a sixteen-byte block.
  Bytes wrapping = random_bytes(20000, 2);
  for (std::size_t i = 0; i + 40 <= wrapping.size(); i += 97)
    std::fill_n(wrapping.begin() + i, 40, 0xff);
  files.push_back(wrapping);
  // Small values of R, where the quick sum of a block is not taken.
  files.push_back(Bytes(3000, 1));
  for (const Bytes& file : files) {
    for (std::size_t length = 0; length <= 70; ++length) {
      for (std::size_t start : {std::size_t{0}, std::size_t{5}, file.size() - length}) {
        std::span<const std::uint8_t> piece(file.data() + start, length);
        Checksums sums;
        GetParam().add_to_checksums(sums, piece);
        ASSERT_TRUE(same_checksums(sums, reference_checksums(piece)))
            << length << " bytes from " << start;
      }
    }
    Checksums sums;
    GetParam().add_to_checksums(sums, file);
    EXPECT_TRUE(same_checksums(sums, reference_checksums(file)));
  }
}

// The body lines of the defined text, without the line end before the trailer.
std::string reference_body(const Bytes& groups, int line_length) {
  std::string text = reference_text(groups, line_length, "");
  std::size_t start = text.find('\n') + 1;
  return text.substr(start, text.rfind("\r\nxkesu End") - start);
}

TEST_P(Loops, EncodedCharactersAndLineBreaksAreTheDefinedOnes) {
  // Zero groups at every place of a batch of eight, alone and together.
  Bytes file = random_bytes(4 * 300, 3);
  for (std::size_t group : {3, 8, 17, 18, 26, 27, 28, 29, 30, 31, 40, 47, 48, 100})
    std::fill_n(file.begin() + 4 * group, 4, 0);
  std::fill_n(file.begin() + 4 * 150, 4 * 20, 0);
  for (int line_length : {4, 5, 6, 7, 8, 9, 10, 39, 40, 41, 78, 200, 251}) {
    for (std::size_t groups = 0; groups <= 300; groups += groups < 40 ? 1 : 37) {
      SCOPED_TRACE(testing::Message() << groups << " groups, line length " << line_length);
      Bytes in(file.begin(), file.begin() + 4 * groups);
      std::vector<std::uint8_t> out(10 * groups + 2 * 10 + loop_overrun_bytes);
      BodyCursor end = GetParam().encode_groups(in.data(), groups,
                                                {out.data(), out.data() + line_length},
                                                static_cast<std::uint32_t>(line_length));
      const std::string body = reference_body(in, line_length);
      ASSERT_EQ(std::string(out.data(), end.next), body);
      // The next line break is due where the last line reaches the line length.
      std::size_t last_break = body.rfind('\n');
      std::size_t column = last_break == std::string::npos ? body.size() : body.size() - last_break - 1;
      EXPECT_EQ(end.line_end - end.next, line_length - static_cast<std::ptrdiff_t>(column));
    }
  }
}

struct Decoded {
  std::string bytes;
  BodyEnd end = BodyEnd::end_of_input;
  std::uint8_t bad_character = 0;
  std::size_t used = 0;  // characters taken, the one that ended the body included
  std::uint32_t value = 0;
  int digits = 0;
};

// Decoding as defined, a character at a time.
Decoded reference_decode(std::string_view chars) {
  Decoded decoded;
  auto put = [&](std::uint32_t w) {
    for (int shift = 24; shift >= 0; shift -= 8) decoded.bytes.push_back(char(w >> shift));
  };
  for (char c : chars) {
    ++decoded.used;
    auto code = static_cast<std::uint8_t>(c);
    if (code == '\r' || code == '\n') continue;
    if (code == 'x') {
      decoded.end = BodyEnd::trailer_mark;
      break;
    }
    if (code == 'z' && decoded.digits == 0) {
      put(0);
      continue;
    }
    if (code == 'z') {
      decoded.end = BodyEnd::z_inside_group;
      break;
    }
    if (code < '!' || code > 'u') {
      decoded.end = BodyEnd::bad_character;
      decoded.bad_character = code;
      break;
    }
    decoded.value = decoded.digits == 0 ? code - '!' : decoded.value * 85 + (code - '!');
    if (++decoded.digits == 5) {
      put(decoded.value);
      decoded.value = 0;
      decoded.digits = 0;
    }
  }
  return decoded;
}

Decoded loop_decode(const BodyLoops& loops, std::string_view chars) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(chars.data());
  std::vector<std::uint8_t> out(4 * chars.size() + loop_overrun_bytes);
  DecodeRun run = loops.decode_chars({.next = first, .out = out.data()}, first + chars.size());
  Decoded decoded;
  decoded.bytes.assign(out.data(), run.out);
  decoded.end = run.end;
  decoded.bad_character = run.bad_character;
  decoded.used = run.next - first;
  decoded.value = run.value;
  decoded.digits = run.digits;
  return decoded;
}

void expect_same(const Decoded& decoded, const Decoded& expected) {
  EXPECT_EQ(decoded.bytes, expected.bytes);
  EXPECT_EQ(decoded.end, expected.end);
  EXPECT_EQ(decoded.bad_character, expected.bad_character);
  EXPECT_EQ(decoded.used, expected.used);
  EXPECT_EQ(decoded.value, expected.value);
  EXPECT_EQ(decoded.digits, expected.digits);
}

TEST_P(Loops, DecodingAgreesWithTheDefinition) {
  Bytes file = random_bytes(4 * 2000, 4);
  for (std::size_t group : {0, 7, 8, 13, 40, 41, 42, 43, 44, 45, 46, 500, 1999})
    std::fill_n(file.begin() + 4 * group, 4, 0);
  std::fill_n(file.begin() + 4 * 900, 4 * 30, 0);
  std::vector<std::string> bodies;
  for (int line_length : {4, 5, 31, 32, 33, 60, 78, 251}) {
    bodies.push_back(reference_body(file, line_length) + "\r\nxkesu End");
  }
  // Line feeds alone, and lines broken anywhere.
  std::string lf_only = reference_body(file, 78);
  std::erase(lf_only, '\r');
  bodies.push_back(lf_only);
  std::string uneven;
  std::mt19937 generator(5);
  for (char c : reference_body(file, 1000000)) {
    uneven.push_back(c);
    if (generator() % 23 == 0) uneven += generator() % 2 ? "\r\n" : "\n\n\r";
  }
  bodies.push_back(uneven);
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.substr(0, 100));
    expect_same(loop_decode(GetParam(), body), reference_decode(body));
    // Ended anywhere, by the input or by a character that ends the body.
    for (std::size_t cut = 0; cut < body.size(); cut += cut < 200 ? 1 : 997) {
      SCOPED_TRACE(cut);
      std::string_view head = std::string_view(body).substr(0, cut);
      expect_same(loop_decode(GetParam(), head), reference_decode(head));
      // What follows the stop is read ahead by the vectors, but not decoded.
      for (char stop : {'x', 'z', ' ', '\t', 'v', '~', '\0', '\xff'}) {
        std::string stopped = std::string(head) + stop + body.substr(cut + 1, 64);
        expect_same(loop_decode(GetParam(), stopped), reference_decode(stopped));
      }
    }
  }
}

}  // namespace
}  // namespace codec
