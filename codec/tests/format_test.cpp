// The encoded text format: the encoder's exact output, the decoder's
// acceptance and refusals, header and trailer reading, and round trips.
#include "codec/format.h"
#include "codec/tests/reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The span points into the text without copying it, so the text has to outlive both the span and a
// ByteSource made from it.
std::span<const std::uint8_t> span_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Copies by iterator range, so zero bytes inside the data stay part of the string and do not end
// it.
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Encoded {
  std::string text;
  // What the encoder counted itself, kept beside the text so that the tests can compare it with
  // the lines really written.
  std::uint32_t encoded_count;
};

// Encodes a whole file in memory with the same calls as kesu: header, bytes, then the end of the
// text.
Encoded encode(const Bytes& file, int line_length = default_line_length,
               std::string_view name = "f") {
  std::string text;
  Encoder encoder;
  encoder.line_length = line_length;
  {
    // The sink holds text back in its block and hands it over when it is destroyed. The inner
    // scope makes that happen before `text` is copied into the result; without it the end of the
    // text would be missing.
    ByteSink out(text);
    write_header(out, name);
    encode_bytes(encoder, file, out);
    finish_encoding(encoder, out);
  }
  return {text, encoder.encoded_count};
}

// The body lines between the header and the trailer, without their line ends.
std::vector<std::string> body_lines(const std::string& text) {
  std::vector<std::string> lines;
  // Needs a text with both header and trailer, and a header name that does not itself hold the
  // trailer mark. The search cannot stop early inside the body, as the encoder's digits run from
  // '!' to 'u' and 'z' stands for a zero group, so no 'x' occurs there.
  std::size_t start = text.find("\r\n") + 2;
  std::size_t trailer = text.find("xkesu End");
  while (start < trailer) {
    std::size_t end = text.find("\r\n", start);
    // Empty lines are kept. An empty file therefore gives one empty line, and a body ending with a
    // full line gives an empty last one.
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

Bytes random_bytes(std::size_t count, unsigned seed) {
  // The standard fixes the sequence of mt19937 for a given seed, so a failing case comes back the
  // same on the next run.
  std::mt19937 generator(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// Random bytes without a zero group, so that every group is five characters.
Bytes nonzero_groups(std::size_t count) {
  Bytes bytes = random_bytes(count, 7);
  // Setting the lowest bit in the first byte of each group of four is enough to make the group
  // differ from zero, also when the last group is cut short.
  for (std::size_t i = 0; i < count; i += 4) bytes[i] |= 1;
  return bytes;
}

struct Decoded {
  BodyEnd end;
  // Stays 0 unless a character was refused. A refused zero byte gives 0 as well, so `end` has to
  // be looked at too.
  std::uint8_t bad_character;
  std::string bytes;
  Checksums sums;
  // Nothing when the body did not end at an 'x', or when the text after it could not be read as a
  // trailer.
  std::optional<Trailer> trailer;
  bool good;  // the trailer agrees
};

// Decodes a body (and trailer) as it follows the header line, and writes
// the last group as usek does: without its fill bytes when the file checks good.
Decoded decode(std::string_view body) {
  ByteSource in(span_of(body));
  Decoder decoder;
  Decoded decoded;
  {
    // The sink writes into decoded.bytes, so it must be gone, and with that flushed, before the
    // result is returned.
    ByteSink out(decoded.bytes);
    decoded.end = decode_body(decoder, in, out);
    // decode_body has already used up the 'x' of the mark, so read_trailer starts at "kesu End".
    if (decoded.end == BodyEnd::trailer_mark) decoded.trailer = read_trailer(in);
    // This has to come before the last group is written: the decoder still holds that group back,
    // because the trailer decides how many of its bytes belong to the file. With a count of 3
    // after four decoded bytes, one fill byte is dropped.
    decoded.good = decoded.trailer && trailer_agrees(*decoded.trailer, decoder);
    write_last_group(decoder, out, decoded.good ? fill_bytes(*decoded.trailer) : 0);
  }
  decoded.bad_character = decoder.bad_character;
  decoded.sums = decoder.sums;
  return decoded;
}

TEST(Encoding, WorkedExampleByteForByte) {
  // "ABC" is filled with a zero byte to 0x41424300, whose base-85 digits 20, 82, 67, 79, 28
  // counted from '!' give "5sdp=". The sums include the fill byte: E is 41^42^43^0 = 40, S adds
  // each byte plus one, c6 + 4 = ca, and R doubles before each addition, 41, c4, 1cb, 396. The
  // count 3 leaves the fill byte out.
  EXPECT_EQ(encode({'A', 'B', 'C'}, default_line_length, "ABC.TXT").text,
            "xkesu Begin ABC.TXT\r\n5sdp=\r\nxkesu End N 3 3 E 40 S ca R 396\r\n\n");
}

TEST(Encoding, EmptyFile) {
  EXPECT_EQ(encode({}).text, "xkesu Begin f\r\n\r\nxkesu End N 0 0 E 0 S 0 R 0\r\n\n");
}

TEST(Encoding, Groups) {
  struct Case {
    Bytes file;
    std::string body;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, "z"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "zz"},
      {{0, 0, 0, 0, 'A', 'B', 'C'}, "z5sdp="},
      {{255, 255, 255, 255}, "s8W-!"},
      {{0, 0, 0, 1}, "!!!!\""},
      {{0}, "z"},
      {{1}, "!<<*\""},
      // Sixteen bytes go through the four-group path; a zero group among them must not spoil it.
      {{255, 255, 255, 255, 0, 0, 0, 1, 'A', 'B', 'C', 0, 0, 0, 0, 0}, "s8W-!!!!!\"5sdp=z"},
      {{255, 255, 255, 255, 0, 0, 0, 1, 'A', 'B', 'C', 0, 1, 0, 0, 0}, "s8W-!!!!!\"5sdp=!<<*\""},
  };
  for (const auto& c : cases) {
    // Each body is shorter than the default line, so it must come out as exactly one line.
    EXPECT_EQ(body_lines(encode(c.file).text), std::vector<std::string>{c.body}) << c.body;
  }
}

TEST(Encoding, TrailerInLowerCaseHex) {
  // 1000 is 3e8 in hex, so the decimal and the hex count look different here, unlike in the small
  // examples, and a mix-up would show.
  Bytes file(1000, 0xab);
  Checksums sums = reference_checksums(file);
  char expected[100];
  std::snprintf(expected, sizeof expected, "xkesu End N 1000 3e8 E %x S %x R %x\r\n\n", sums.e,
                sums.s, sums.r);
  std::string text = encode(file).text;
  // Comparing up to the end of the text also fixes the additional newline after the trailer and
  // that nothing follows it.
  EXPECT_EQ(text.substr(text.find("xkesu End")), expected);
}

TEST(Encoding, LineLengths) {
  struct Case {
    int line_length;
    std::size_t file_bytes;
  };
  // Bodies shorter than, equal to and longer than a line, and ones that end with a full line.
  const Case cases[] = {{4, 5},   {4, 8},    {78, 60},   {78, 312},  {78, 316},  {78, 1000},
                        {60, 48}, {60, 300}, {251, 200}, {251, 400}, {251, 1004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "line length " << c.line_length << ", " << c.file_bytes << " bytes");
    auto [text, encoded_count] = encode(nonzero_groups(c.file_bytes), c.line_length);
    // Rounds up to whole groups, since a short last group is filled and still takes five
    // characters: 5 bytes make 2 groups and 10 characters.
    std::size_t chars = (c.file_bytes + 3) / 4 * 5;
    auto lines = body_lines(text);
    std::size_t full_lines = chars / c.line_length;
    // The one line more holds the rest of the body and is empty when nothing is left. 312 bytes
    // give 390 characters, which is five full lines of 78 and an empty sixth.
    ASSERT_EQ(lines.size(), full_lines + 1);
    for (std::size_t i = 0; i < full_lines; ++i) EXPECT_EQ(lines[i].size(), c.line_length);
    EXPECT_EQ(lines.back().size(), chars % c.line_length);
    // The count takes in the two characters of the line end after each full line, but not the line
    // end that closes the body.
    EXPECT_EQ(encoded_count, chars + 2 * full_lines);
  }
}

TEST(Encoding, CountsOfTheSummary) {
  const Bytes five = {1, 2, 3, 4, 5};
  EXPECT_EQ(encode(five).encoded_count, 10u);
  // Ten characters at line length 4 fill two lines and leave two characters over, so 10 + 2 * 2 =
  // 14.
  auto [text, encoded_count] = encode(five, 4);
  EXPECT_EQ(encoded_count, 14u);
  std::vector<std::size_t> line_sizes;
  for (const auto& line : body_lines(text)) line_sizes.push_back(line.size());
  EXPECT_EQ(line_sizes, (std::vector<std::size_t>{4, 4, 2}));
}

TEST(Encoding, BodyOfExactlyOneLineIsFollowedByAnEmptyLine) {
  // 50 groups of five characters and one "z" make 251 characters.
  Bytes file = nonzero_groups(200);
  // The single "z" is needed to hit the line length with one line, because 251 is not a multiple
  // of five.
  file.insert(file.end(), 4, 0);
  std::string text = encode(file, 251).text;
  auto lines = body_lines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 251u);
  EXPECT_EQ(lines[0].back(), 'z');
  EXPECT_EQ(lines[1], "");
}

TEST(Encoding, PiecesGiveTheSameTextAsTheWhole) {
  Bytes file = random_bytes(70000, 3);
  for (std::size_t i = 100; i < 200; ++i) file[i] = 0;  // zero groups, also across pieces
  std::string whole = encode(file).text;
  // None of the sizes is a multiple of four, so the encoder has to carry a part of a group from
  // one call to the next. At 17 bytes a piece is also long enough for sixteen bytes at once.
  for (std::size_t piece : {1u, 3u, 5u, 17u, 4099u}) {
    std::string text;
    // line_length is left alone here, so the texts match only while the encoder's own default
    // equals default_line_length.
    Encoder encoder;
    {
      ByteSink out(text);
      write_header(out, "f");
      for (std::size_t at = 0; at < file.size(); at += piece) {
        // The last piece is cut to what is left of the file, since subspan must not reach past its
        // end.
        encode_bytes(encoder, std::span(file).subspan(at, std::min(piece, file.size() - at)), out);
      }
      finish_encoding(encoder, out);
    }
    EXPECT_EQ(text, whole) << "pieces of " << piece;
  }
}

TEST(Checksums, AgreeWithTheByteByByteDefinition) {
  std::vector<Bytes> files = {random_bytes(100000, 1), Bytes(5000, 0xff), Bytes(5000, 0),
                              Bytes(5000, 0x80)};
  Bytes ramp;
  // As 7 is odd, the low byte of i * 7 runs through all 256 values before it repeats.
  for (int i = 0; i < 70000; ++i) ramp.push_back(static_cast<std::uint8_t>(i * 7));
  files.push_back(ramp);
  // Long runs of 0xff drive R through many additions that wrap past 2^32.
  Bytes mixed = random_bytes(20000, 2);
  // The step of 97 is odd, so the runs start at changing offsets within a group; the bound keeps
  // the last run of 40 inside the data.
  for (std::size_t i = 0; i + 40 <= mixed.size(); i += 97) std::fill_n(mixed.begin() + i, 40, 0xff);
  files.push_back(mixed);
  for (const Bytes& file : files) {
    Checksums expected = reference_checksums(file);
    // The sums must not depend on how the bytes are split: in one call, byte by byte, and in
    // pieces of 13 that do not line up with groups of four.
    for (std::size_t piece : {file.size(), std::size_t{1}, std::size_t{13}}) {
      Checksums sums;
      for (std::size_t at = 0; at < file.size(); at += piece) {
        add_to_checksums(sums, std::span(file).subspan(at, std::min(piece, file.size() - at)));
      }
      EXPECT_TRUE(same_checksums(sums, expected)) << "pieces of " << piece;
    }
  }
}

// Decodes an encoded text from the line after its header.
Decoded decode_encoded(const std::string& text) {
  // The view is good only while `text` lives, which is enough because Decoded keeps its own copy
  // of the bytes.
  return decode(std::string_view(text).substr(text.find('\n') + 1));
}

void expect_round_trip(const Bytes& file, int line_length) {
  Decoded decoded = decode_encoded(encode(file, line_length).text);
  ASSERT_EQ(decoded.end, BodyEnd::trailer_mark);
  // Guards the use of the trailer further down. A failed ASSERT leaves just this function, so the
  // calling test goes on with its next case.
  ASSERT_TRUE(decoded.trailer);
  EXPECT_TRUE(decoded.good);
  EXPECT_EQ(decoded.trailer->count, file.size());
  // Equal bytes also show that the fill of a short last group was dropped again.
  EXPECT_EQ(decoded.bytes, text_of(file));
}

// Every length up to 400 bytes, at line lengths around the batches the
// encoder works in, gives exactly the defined text and comes back whole.
TEST(RoundTrip, EveryLengthUpToFourHundred) {
  Bytes all = random_bytes(400, 5);
  // Zero groups at several places, so that "z" falls at every point of a batch.
  for (std::size_t i = 40; i < 60; ++i) all[i] = 0;
  // This run does not start at a group boundary: bytes 101 to 108 cover the group 104 to 107
  // whole, which becomes "z", and only parts of the groups on either side.
  for (std::size_t i = 101; i < 109; ++i) all[i] = 0;
  for (std::size_t i = 204; i < 208; ++i) all[i] = 0;
  for (std::size_t i = 333; i < 341; ++i) all[i] = 0;
  for (int line_length : {4, 5, 6, 7, 9, 16, 39, 40, 41, 60, 78, 79, 80, 81, 159, 250, 251}) {
    // Starts with the empty file and includes the full 400 bytes, so each possible fill of the
    // last group occurs at each line length.
    for (std::size_t length = 0; length <= all.size(); ++length) {
      SCOPED_TRACE(testing::Message() << length << " bytes, line length " << line_length);
      Bytes file(all.begin(), all.begin() + length);
      // The round trip alone would miss an error that encoder and decoder share, so the text is
      // first compared with the separately computed reference. ASSERT ends the test at the first
      // difference instead of reporting thousands.
      ASSERT_EQ(encode(file, line_length).text, reference_text(file, line_length, "f"));
      expect_round_trip(file, line_length);
    }
  }
}

TEST(RoundTrip, RandomDataAtSeveralLineLengths) {
  // Far more than the 4096 bytes a sink in memory collects, so its block is written out many
  // times. The odd byte at the end leaves a last group with three fill bytes.
  Bytes file = random_bytes(300001, 9);
  for (int line_length : {4, 5, 60, 78, 251}) {
    SCOPED_TRACE(line_length);
    expect_round_trip(file, line_length);
  }
}

TEST(Decoding, WorkedExample) {
  Decoded decoded = decode("5sdp=\r\nxkesu End N 3 3 E 40 S ca R 396\r\n\n");
  EXPECT_TRUE(decoded.good);
  EXPECT_EQ(decoded.bytes, "ABC");
}

TEST(Decoding, FileThatDoesNotCheckGoodKeepsEveryDecodedByte) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // Checksums over "ABC" with its fill byte and over "ABCD".
  const Case cases[] = {
      {"5sdp=\r\nxkesu End N 3 3 E 40 S ca R 397", std::string("ABC\0", 4)},
      {"5sdp=", std::string("ABC\0", 4)},
      // The checksums agree, but the count does not fit the decoded length.
      {"5sdp=\r\nxkesu End N 7 7 E 40 S ca R 396", std::string("ABC\0", 4)},
      {"5sdp=\r\nxkesu End N 2 2 E 40 S ca R 396", std::string("ABC\0", 4)},
      {"zz\r\nxkesu End N 4 4 E 0 S 8 R 0", std::string(8, '\0')},
      {"\r\nxkesu End N 1 1 E 0 S 0 R 0", ""},
      // A fill byte that is not zero: no encoder wrote this, and dropping it would lose it.
      {"5sdp>\r\nxkesu End N 3 3 E 41 S cb R 397", std::string("ABC\1", 4)},
  };
  // When the check fails, decode passes 0 fill bytes, so the last group is written whole.
  // Believing the count of 2 would have cost the letter C as well as the fill byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Decoded decoded = decode(c.text);
    EXPECT_FALSE(decoded.good);
    EXPECT_EQ(decoded.bytes, c.bytes);
  }
}

TEST(Decoding, LineBreaksAnywhereDecodeTheSame) {
  for (std::string_view body :
       {"5sdp=z", "5\r\ns\r\nd\r\np=\r\nz", "5sd\np=\nz\n", "\n\n5sdp=\r\r\nz"}) {
    // No trailer follows these bodies, so the fill byte of the first group stays: "ABC", its zero
    // byte, and four zero bytes for "z".
    EXPECT_EQ(decode(body).bytes, std::string("ABC\0\0\0\0\0", 8)) << body;
  }
}

TEST(Decoding, Refusals) {
  struct Case {
    std::string body;
    BodyEnd end;
    std::uint8_t bad_character;
    // Whole groups decoded before the refusal are kept, while the characters of an unfinished
    // group give no bytes: "5sdp=5sd" yields four.
    std::string bytes_before;
  };
  const Case cases[] = {
      {"5sdp=!!z!!!", BodyEnd::z_inside_group, 0, std::string("ABC\0", 4)},
      {"5sdp= 5sdp=", BodyEnd::bad_character, 0x20, std::string("ABC\0", 4)},
      {"5s\tdp=", BodyEnd::bad_character, 0x09, ""},
      {"v", BodyEnd::bad_character, 'v', ""},
      {"5sdp=w", BodyEnd::bad_character, 'w', std::string("ABC\0", 4)},
      {"y", BodyEnd::bad_character, 'y', ""},
      {"{", BodyEnd::bad_character, '{', ""},
      {"~", BodyEnd::bad_character, '~', ""},
      {std::string(1, '\0'), BodyEnd::bad_character, 0x00, ""},
      {"\xff", BodyEnd::bad_character, 0xff, ""},
      {"5sdp=5sd", BodyEnd::end_of_input, 0, std::string("ABC\0", 4)},
      {"", BodyEnd::end_of_input, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Decoded decoded = decode(c.body);
    EXPECT_EQ(decoded.end, c.end);
    EXPECT_EQ(decoded.bad_character, c.bad_character);
    EXPECT_EQ(decoded.bytes, c.bytes_before);
  }
}

TEST(Decoding, AnXEndsTheBodyEvenInsideAGroup) {
  // 'x' lies beyond 'u', the last digit, so it cannot be part of a group. The loose "5s" before it
  // is dropped and does not disturb the count or the sums.
  Decoded decoded = decode("5sdp=5sxkesu End N 3 3 E 40 S ca R 396");
  EXPECT_EQ(decoded.end, BodyEnd::trailer_mark);
  EXPECT_TRUE(decoded.good);
  EXPECT_EQ(decoded.bytes, "ABC");
}

TEST(Trailer, Reading) {
  struct Case {
    std::string text;
    // In the order count, count in hex, E, S, R; nothing where reading must fail. The values have
    // to fit 32 bits, so 4294967295 is read and 4294967296 refused, while leading zeros do no
    // harm.
    std::optional<std::array<std::uint32_t, 5>> values;
  };
  using Values = std::array<std::uint32_t, 5>;
  const Case cases[] = {
      {"kesu End N 3 3 E 40 S ca R 396\r\n\n", Values{3, 3, 0x40, 0xca, 0x396}},
      {"kesu End N 3 3 E 40 S CA R 396", Values{3, 3, 0x40, 0xca, 0x396}},
      {"kesu  End\tN\r\n3   3\nE 40 S ca R 396", Values{3, 3, 0x40, 0xca, 0x396}},
      {"kesu End N 4294967295 ffffffff E 0 S 00000000ff R FFFFFFFF",
       Values{0xffffffff, 0xffffffff, 0, 0xff, 0xffffffff}},
      {"kesu End N 3 3 E 40 S ca R", std::nullopt},
      {"kesu End N 3 3 E 40 S ca", std::nullopt},
      {"kesu End N 3 3 E 40 S R 396", std::nullopt},
      {"kesu End 3 3 E 40 S ca R 396", std::nullopt},
      {" kesu End N 3 3 E 40 S ca R 396", std::nullopt},
      {"kesu End N 4294967296 0 E 40 S ca R 396", std::nullopt},
      {"kesu End N 3 100000000 E 40 S ca R 396", std::nullopt},
      {"kesu End N 3 3E 40 S ca R 396", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ByteSource in(span_of(c.text));
    auto trailer = read_trailer(in);
    // Both sides must agree on whether there is a trailer before *c.values is used below.
    ASSERT_EQ(trailer.has_value(), c.values.has_value());
    if (trailer) {
      EXPECT_EQ((Values{trailer->count, trailer->count_hex, trailer->e, trailer->s, trailer->r}),
                *c.values);
    }
  }
}

TEST(Trailer, AgreesOnlyWhenEveryValueMatches) {
  Decoder decoder;
  std::string ignored;
  {
    ByteSource in(span_of("5sdp="));
    ByteSink out(ignored);
    // The last group is not written afterwards, so the decoder still holds it, which is the state
    // in which decode asks trailer_agrees too.
    decode_body(decoder, in, out);
  }
  EXPECT_TRUE(trailer_agrees({3, 3, 0x40, 0xca, 0x396}, decoder));
  // The count stands in the trailer twice, and two different values are refused even though one of
  // them fits.
  EXPECT_FALSE(trailer_agrees({3, 4, 0x40, 0xca, 0x396}, decoder));
  EXPECT_FALSE(trailer_agrees({3, 3, 0x41, 0xca, 0x396}, decoder));
  EXPECT_FALSE(trailer_agrees({3, 3, 0x40, 0xcb, 0x396}, decoder));
  EXPECT_FALSE(trailer_agrees({3, 3, 0x40, 0xca, 0x397}, decoder));
  // The same four bytes are also the whole of a 4-byte file, but not of a 5-byte one.
  EXPECT_TRUE(trailer_agrees({4, 4, 0x40, 0xca, 0x396}, decoder));
  EXPECT_FALSE(trailer_agrees({5, 5, 0x40, 0xca, 0x396}, decoder));
}

TEST(Trailer, CountOfFilesFromFourGibibytesOnIsTheLengthModulo2To32) {
  Decoder decoder;
  // The length includes the held group and is 8 modulo 2^32. A count of 5 leaves three fill bytes
  // and 8 leaves none, but 4 would leave a whole group, which no encoder adds.
  decoder.decoded_count = (std::uint64_t{1} << 32) + 8;
  decoder.held = 4;
  EXPECT_TRUE(trailer_agrees({5, 5, 0, 0, 0}, decoder));
  EXPECT_TRUE(trailer_agrees({8, 8, 0, 0, 0}, decoder));
  EXPECT_FALSE(trailer_agrees({4, 4, 0, 0, 0}, decoder));
}

TEST(Header, Scan) {
  struct Case {
    std::string text;
    // Nothing means that no header was found; an empty string means a header whose name is missing
    // or too long to keep.
    std::optional<std::string> name;
    std::string rest;  // what the body starts with
  };
  const Case cases[] = {
      {"xkesu Begin ABC.TXT\r\n5sdp=", "ABC.TXT", "5sdp="},
      {"From: someone\r\nSubject: file\r\n\r\nxkesu Begin a.bin\r\nz", "a.bin", "z"},
      {"xkesu Begin my file.txt\r\nz", "my file.txt", "z"},
      {"xkesu Begin   spaced\tname and more \t \r\nz", "  spaced\tname and more", "z"},
      {"xkesu Begin C:\\MY DIR\\A B.TXT  \nz", "C:\\MY DIR\\A B.TXT", "z"},
      {"xkesu Begin\r\nz", "", "z"},
      {"xkesu Begin  \r\nz", "", "z"},
      {"xkesu Beginning\nz", "ning", "z"},
      {"xkesu Begin " + std::string(300, 'n') + "\r\nz", std::string(300, 'n'), "z"},
      {"xkesu Begin " + std::string(max_header_name_bytes, 'n') + "\r\nz",
       std::string(max_header_name_bytes, 'n'), "z"},
      // Longer than any path: not kept, and the body still starts on the next line.
      {"xkesu Begin " + std::string(max_header_name_bytes + 1, 'n') + "\r\nz", "", "z"},
      {"xkesu Begin " + std::string(3 * stream_block_bytes, 'n') + "\r\nz", "", "z"},
      {std::string(500, '-') + "xkesu Begin a\r\nz", std::nullopt, ""},
      {" xkesu Begin a\r\nz", std::nullopt, ""},
      {"xkesu Begi\r\nxkesu Begin b\r\nz", "b", "z"},
      {"xkesu begin a\r\n", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"xkesu Begin last", "last", ""},
  };
  for (const auto& c : cases) {
    // Some texts are several hundred thousand characters long, so a failure shows just their
    // start.
    SCOPED_TRACE(c.text.substr(0, 80));
    ByteSource in(span_of(c.text));
    EXPECT_EQ(scan_header(in), c.name);
    std::string rest;
    // Collects what scan_header left in the source. When no header is found it has used up the
    // whole input, so nothing remains.
    for (auto bytes = in.peek(); !bytes.empty(); bytes = in.peek()) {
      rest.append(bytes.begin(), bytes.end());
      in.skip(bytes.size());
    }
    EXPECT_EQ(rest, c.rest);
  }
}

// The name is what follows the last '/', '\\' or ':', and the checks apply to that part alone: a
// control character in a folder name does no harm, one in the file name empties the result. So do
// ".", ".." and more than 255 bytes, whereas bytes from 0x80 on are kept.
TEST(Header, LocalName) {
  struct Case {
    std::string header_name;
    std::string local;
  };
  const Case cases[] = {
      {"ABC.TXT", "ABC.TXT"},
      {"dir/sub/c.txt", "c.txt"},
      {"C:\\DIR\\F.BIN", "F.BIN"},
      {"A:F.BIN", "F.BIN"},
      {"../../etc/passwd", "passwd"},
      {"/etc/passwd", "passwd"},
      {"dir/", ""},
      {".", ""},
      {"..", ""},
      {"a/..", ""},
      {"a\\.", ""},
      {"...", "..."},
      {"", ""},
      {"my file.txt", "my file.txt"},
      {"dir/my file.txt", "my file.txt"},
      {std::string(255, 'n'), std::string(255, 'n')},
      {std::string(256, 'n'), ""},
      {"a\x1b[2Jb", ""},
      {"dir\x1b/ok", "ok"},
      {"tab\tname", ""},
      {"del\x7f", ""},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(local_name(c.header_name), c.local) << c.header_name;
}

}  // namespace
}  // namespace codec
