// usek: restores a file from its encoded text and checks it.
//
// Command line: usek infile. Lines before the header are skipped; the file
// is written under the last component of the header's name, in the working
// directory, so that the text cannot choose where it lands. An existing file
// is replaced only after the answer Y. The trailer's count and checksums are
// compared with those of the decoded bytes.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "codec/console.h"
#include "codec/format.h"

namespace {

using codec::show;

constexpr int usage_status = 2;

// The name to write to: the header's, or a typed one when the header has none usable.
std::optional<std::string> output_name(const std::string& header_name) {
  std::string name = codec::local_name(header_name);
  if (!name.empty()) {
    show("\r\n Header found ===> File: [" + name + "] ");
    return name;
  }
  show("\r\n Possible OLD header - Enter output file:  ");
  return codec::read_answer();
}

// Decodes the body into the new file; false when a file failed, after saying which.
bool decode_file(codec::ByteSource& in, const std::string& in_name, int out_fd,
                 const std::string& out_name, codec::Decoder& decoder, codec::BodyEnd& end) {
  codec::ByteSink out(out_fd);
  end = codec::decode_body(decoder, in, out);
  return codec::close_files(in, in_name, out, out_fd, out_name);
}

void report_body_error(const codec::Decoder& decoder, codec::BodyEnd end) {
  if (end == codec::BodyEnd::z_inside_group) {
    show("z not on word boundary in decode.\r\n");
    return;
  }
  char code[3];
  std::snprintf(code, sizeof code, "%02x", decoder.bad_character);
  show(std::string("Input character out of range in decode.(") + code + ")\r\n");
}

void check_trailer(codec::ByteSource& in, const codec::Decoder& decoder) {
  auto trailer = codec::read_trailer(in);
  if (!trailer) {
    show("\r\n *** Trailer missing or unreadable - file check FAILED.\r\n");
  } else if (!codec::trailer_agrees(*trailer, decoder.sums)) {
    show("\r\n *** Byte count or checksum does not match - file check FAILED.\r\n");
  } else {
    show("    \r\nFile checksum is good.\r\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  show("\r\n usek: Ascii-to-Binary recovery\r\n   TAMU-DEX  v2.0\r\n");
  if (argc < 2) {
    show("Usage: usek infile \r\n");
    return usage_status;
  }
  std::string in_name = argv[1];
  int in_fd = codec::open_input(in_name, "\r\n Error opening file - ");
  if (in_fd < 0) {
    show("\r\n");
    return codec::keyboard_ended_status;
  }
  codec::ByteSource in(in_fd);
  auto header_name = codec::scan_header(in);
  if (!header_name) {
    show("\r\n\a *** EOF in header scan.\r\n");
    return EXIT_SUCCESS;
  }
  auto out_name = output_name(*header_name);
  auto replace = out_name ? codec::confirm_output_name(*out_name) : std::nullopt;
  if (!replace) {
    show("\r\n");
    return codec::keyboard_ended_status;
  }
  show(" ===> Decoding ");
  int out_fd = codec::create_output(*out_name, *replace, in_fd);
  if (out_fd < 0) {
    show(" File OPEN ERROR - [" + *out_name + "] - Disk full ???\r\n");
    return codec::file_failed_status;
  }
  codec::Decoder decoder;
  codec::BodyEnd end;
  if (!decode_file(in, in_name, out_fd, *out_name, decoder, end)) return codec::file_failed_status;
  if (end == codec::BodyEnd::z_inside_group || end == codec::BodyEnd::bad_character) {
    report_body_error(decoder, end);
    return EXIT_SUCCESS;
  }
  show(" ===> *** EOF ***\r\n Checking trailer now");
  check_trailer(in, decoder);
  return EXIT_SUCCESS;
}
