// Fuzz target for the encoded text format.
//
// Each input is used twice: as encoded text, read the way usek reads it
// (header, body, trailer), and as a file, encoded the way kesu writes it and
// decoded again, which must give back the bytes and a good trailer. Built
// with libFuzzer by run_fuzzer.sh; the tests replay the corpus without it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "codec/format.h"
#include "codec/tests/reference_checksums.h"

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
  std::string name = codec::local_name(*header_name);
  require(name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..");
  std::string decoded;
  codec::Decoder decoder;
  {
    codec::ByteSink out(decoded);
    auto end = codec::decode_body(decoder, in, out);
    if (end == codec::BodyEnd::trailer_mark) {
      auto trailer = codec::read_trailer(in);
      if (trailer) codec::trailer_agrees(*trailer, decoder.sums);
    }
  }
  require(decoded.size() % 4 == 0);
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
  codec::ByteSource in(bytes_of(text));
  require(codec::scan_header(in) == "fuzz.bin");
  std::string decoded;
  codec::Decoder decoder;
  {
    codec::ByteSink out(decoded);
    require(codec::decode_body(decoder, in, out) == codec::BodyEnd::trailer_mark);
  }
  auto trailer = codec::read_trailer(in);
  require(trailer && codec::trailer_agrees(*trailer, decoder.sums) &&
          trailer->count == file.size());
  require(decoded.size() == (file.size() + 3) / 4 * 4);
  require(std::equal(file.begin(), file.end(), bytes_of(decoded).begin()));
  require(decoded.find_first_not_of('\0', file.size()) == std::string::npos);
  require(codec::same_checksums(codec::reference_checksums(bytes_of(decoded)), decoder.sums));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  decode_as_text(input);
  round_trip(input);
  return 0;
}
