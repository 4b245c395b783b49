// Fuzz target for the encoded text format.
//
// Each input is used twice: as encoded text, read the way usek reads it
// (header, body, trailer), and as a file, encoded the way kesu writes it and
// decoded again, which must give exactly the text of the byte-by-byte
// definition and give back exactly the bytes and a good trailer. Built
// with libFuzzer by run_fuzzer.sh; the tests replay the corpus without it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "codec/format.h"
#include "codec/tests/reference.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void decode_as_text(std::span<const std::uint8_t> text) {
  codec::ByteSource in(text);
  auto header_name = codec::scan_header(in);
  if (!header_name) return;
  require(header_name->size() <= codec::max_header_name_bytes);
  std::string name = codec::local_name(*header_name);
  require(name.find_first_of("/\\:") == std::string::npos && name != "." && name != ".." &&
          name.size() <= codec::max_file_name_bytes &&
          std::none_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < ' '; }));
  std::string decoded;
  codec::Decoder decoder;
  bool good = false;
  std::optional<codec::Trailer> trailer;
  {
    codec::ByteSink out(decoded);
    auto end = codec::decode_body(decoder, in, out);
    if (end == codec::BodyEnd::trailer_mark) trailer = codec::read_trailer(in);
    good = trailer && codec::trailer_agrees(*trailer, decoder);
    codec::write_last_group(decoder, out, good ? codec::fill_bytes(*trailer) : 0);
  }
  // A file that checks good comes back with exactly the trailer's count of
  // bytes; any other keeps every decoded byte.
  if (good) {
    require(decoded.size() == trailer->count);
    decoded.resize(decoder.decoded_count);
  }
  require(decoded.size() == decoder.decoded_count && decoded.size() % 4 == 0);
  require(codec::same_checksums(codec::reference_checksums(bytes_of(decoded)), decoder.sums));
}

void round_trip(std::span<const std::uint8_t> file) {
  std::string text;
  codec::Encoder encoder;
  encoder.line_length = codec::min_line_length + (file.empty() ? 0 : file[0] % 248);
  {
    codec::ByteSink out(text);
    codec::write_header(out, "fuzz.bin");
    // Two calls, so that a group may be split between them.
    auto half = file.size() / 2;
    codec::encode_bytes(encoder, file.first(half), out);
    codec::encode_bytes(encoder, file.subspan(half), out);
    codec::finish_encoding(encoder, out);
  }
  require(text == codec::reference_text(file, encoder.line_length, "fuzz.bin"));
  codec::ByteSource in(bytes_of(text));
  require(codec::scan_header(in) == "fuzz.bin");
  std::string decoded;
  codec::Decoder decoder;
  {
    codec::ByteSink out(decoded);
    require(codec::decode_body(decoder, in, out) == codec::BodyEnd::trailer_mark);
    auto trailer = codec::read_trailer(in);
    require(trailer && codec::trailer_agrees(*trailer, decoder) && trailer->count == file.size());
    codec::write_last_group(decoder, out, codec::fill_bytes(*trailer));
  }
  require(decoded.size() == file.size());
  require(std::equal(file.begin(), file.end(), bytes_of(decoded).begin()));
  decoded.resize(decoder.decoded_count);
  require(codec::same_checksums(codec::reference_checksums(bytes_of(decoded)), decoder.sums));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  decode_as_text(input);
  round_trip(input);
  return 0;
}
