// usek: restores a file from its encoded text and checks it.
//
// Command line: usek infile ("-" reads the standard input; questions are then
// asked on the terminal). Lines before the header are skipped; the file is
// written under the last component of the header's name, in the working
// directory, so that the text cannot choose where it lands. An existing
// file is replaced only after the answer Y. The trailer's count and
// checksums are compared with those of the decoded bytes; a file that
// checks good gets exactly its own bytes back and its name (see output.h),
// any other run ends with status 1 and keeps what was decoded as NAME.part.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "codec/console.h"
#include "codec/format.h"
#include "codec/output.h"

namespace {

using codec::show;

constexpr int usage_status = 2;
constexpr std::string_view banner = "\r\n usek: Ascii-to-Binary recovery\r\n   TAMU-DEX  v2.0\r\n";
constexpr std::string_view usage_text = "Usage: usek infile \r\n";
constexpr std::string_view standard_input = "-";

// The name to write to: the header's, or a typed one when the header has none usable.
std::optional<std::string> output_name(codec::Console& console, const std::string& header_name) {
  std::string name = codec::local_name(header_name);
  if (!name.empty()) {
    show(console, "\r\n Header found ===> File: [" + name + "] ");
    return name;
  }
  if (console.keyboard == nullptr) {
    codec::complain(console,
                    "the header names no usable file, and there is no terminal to ask for one");
    return std::nullopt;
  }
  return codec::ask(console, "\r\n Possible OLD header - Enter output file:  ");
}

void report_body_error(codec::Console& console, const codec::Decoder& decoder, codec::BodyEnd end) {
  if (end == codec::BodyEnd::z_inside_group) {
    show(console, "z not on word boundary in decode.\r\n");
    return;
  }
  char code[3];
  std::snprintf(code, sizeof code, "%02x", decoder.bad_character);
  show(console, std::string("Input character out of range in decode.(") + code + ")\r\n");
}

void report_trailer(codec::Console& console, const std::optional<codec::Trailer>& trailer,
                    bool agrees) {
  show(console, " ===> *** EOF ***\r\n Checking trailer now");
  if (!trailer) {
    show(console, "\r\n *** Trailer missing or unreadable - file check FAILED.\r\n");
  } else if (!agrees) {
    show(console, "\r\n *** Byte count or checksum does not match - file check FAILED.\r\n");
  } else {
    show(console, "    \r\nFile checksum is good.\r\n");
  }
}

// Decodes the body and checks the trailer.
codec::Written decode_file(codec::Console& console, codec::ByteSource& in,
                           const std::string& in_name, const codec::OutputFile& file) {
  codec::ByteSink out(file.fd);
  codec::Decoder decoder;
  auto end = codec::decode_body(decoder, in, out);
  auto trailer = end == codec::BodyEnd::trailer_mark ? codec::read_trailer(in) : std::nullopt;
  bool agrees = trailer && codec::trailer_agrees(*trailer, decoder);
  codec::write_last_group(decoder, out, agrees ? codec::fill_bytes(*trailer) : 0);
  if (!codec::close_files(console, in, in_name, out, file)) return codec::Written::incomplete;
  if (end == codec::BodyEnd::z_inside_group || end == codec::BodyEnd::bad_character) {
    report_body_error(console, decoder, end);
    return codec::Written::incomplete;
  }
  report_trailer(console, trailer, agrees);
  // Without a trailer the text was most likely cut short, and the file with it.
  if (!trailer) return codec::Written::incomplete;
  return agrees ? codec::Written::complete : codec::Written::check_failed;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails the write with EFBIG, which is reported and
  // keeps the part written, instead of ending the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string_view first = argc > 1 ? argv[1] : "";
  auto console = codec::open_console("usek", first == standard_input, false);
  if (first == "--version") {
    show(console, "usek (torv) " CODEC_VERSION "\r\n");
    return EXIT_SUCCESS;
  }
  show(console, banner);
  if (argc < 2 || first == "--help") {
    show(console, usage_text);
    return argc < 2 ? usage_status : EXIT_SUCCESS;
  }
  std::string in_name = argv[1];
  int in_fd = in_name == standard_input
                  ? STDIN_FILENO
                  : codec::open_input(console, in_name, "\r\n Error opening file - ");
  if (in_fd < 0) {
    show(console, "\r\n");
    return codec::keyboard_ended_status;
  }
  codec::ByteSource in(in_fd);
  auto header_name = codec::scan_header(in);
  if (!header_name) {
    if (in.read_failed())
      codec::complain(console, "cannot read " + codec::failure_reason(in_name, in.read_error()));
    show(console, "\r\n\a *** EOF in header scan.\r\n");
    return codec::file_failed_status;
  }
  auto out_name = output_name(console, *header_name);
  auto replace = out_name ? codec::confirm_output_name(console, *out_name) : std::nullopt;
  if (!replace) {
    show(console, "\r\n");
    return codec::keyboard_ended_status;
  }
  show(console, " ===> Decoding ");
  auto file = codec::create_output(console, *out_name, *replace, in_fd);
  if (!file) {
    show(console, " File OPEN ERROR - [" + *out_name + "] - Disk full ???\r\n");
    return codec::file_failed_status;
  }
  auto written = decode_file(console, in, in_name, *file);
  return codec::finish_output(console, *file, written) ? EXIT_SUCCESS : codec::file_failed_status;
}
