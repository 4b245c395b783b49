// kesu: writes the encoded text of a file into a second file.
//
// Command line: kesu [-h || -l xxx] infile outfile. The option sets the body
// line length (-h 60, -l any of 4 .. 251, 78 otherwise). A file that cannot
// be opened is asked for again; an existing output file is replaced only
// after the answer Y. The run ends with the count of bytes read and of body
// characters written.
//
// "-" as infile reads the standard input, as outfile writes the standard
// output (the messages then go to the standard error). The output gets its
// name only when it is complete (see output.h). Status 0 after a complete
// text, 2 for the usage text, 1 when a file failed or no answer could be had.
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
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
constexpr std::string_view banner = " kesu: Binary-to-Ascii conversion\r\n   TAMU-DEX  v2.1\r\n";
constexpr std::string_view usage_text = "Usage: kesu [-h || -l xxx] infile outfile \r\n";
// "-" names the standard input or output; it is a file name, not an option.
constexpr std::string_view standard_stream = "-";

// The number after -l, read like a decimal integer after leading blanks and
// tabs; 0 when no digit follows. Very long numbers stop at the limits of long.
long option_number(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    int digit = *text - '0';
    value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
  }
  return negative ? -value : value;
}

struct Option {
  int line_length = codec::default_line_length;
  std::string message;  // shown after the banner
};

// Reads the option in argv[*next] and moves *next past it (and past the number of -l).
Option read_option(int argc, char** argv, int* next) {
  const char* option = argv[(*next)++];
  switch (option[1]) {
    case 'h':
    case 'H':
      return {codec::short_line_length, ""};
    case 'l':
    case 'L': {
      long value = option_number(*next < argc ? argv[(*next)++] : "");
      std::string message = "\r\n[" + std::to_string(value) + "]\r\n";
      if (value < codec::min_line_length || value > codec::max_line_length) {
        return {codec::default_line_length,
                message + "m LINELENGTH specified out of range - default to 78\r\n"};
      }
      return {static_cast<int>(value), message};
    }
    default:
      return {codec::default_line_length, "\r\n UNRECOGNIZED option - ignored !\r\n"};
  }
}

// Creates the output file, asking for another name while that fails. A name
// typed after a failure is asked about again when it exists, so that no file
// is replaced without the answer Y. Nothing when no answer can be had.
std::optional<codec::OutputFile> open_output(codec::Console& console, std::string& name,
                                             int in_fd) {
  for (;;) {
    auto replace = codec::confirm_output_name(console, name);
    if (!replace) return std::nullopt;
    auto file = codec::create_output(console, name, *replace, in_fd);
    if (file) return file;
    show(console, "       opening file - " + name);
    auto answer = codec::ask(console, "\r\n Output file: ");
    if (!answer) return std::nullopt;
    name = *answer;
  }
}

// Writes the whole encoded text. After a read error the text gets no
// trailer, since one for the bytes read would make half a file check good.
// Returns false when a file failed, after saying which.
bool encode_file(codec::Console& console, int in_fd, const std::string& in_name,
                 const codec::OutputFile& file, codec::Encoder& encoder) {
  codec::ByteSource in(in_fd);
  codec::ByteSink out(file.fd);
  // The standard input has no name to pass on; the decoder asks for one.
  codec::write_header(out, in_name == standard_stream ? "" : in_name);
  // After a failed write the rest of the text could not be kept anyway.
  for (auto bytes = in.peek(); !bytes.empty() && !out.write_failed(); bytes = in.peek()) {
    codec::encode_bytes(encoder, bytes, out);
    in.skip(bytes.size());
  }
  if (!in.read_failed()) codec::finish_encoding(encoder, out);
  bool written = codec::close_files(console, in, in_name, out, file);
  if (in.read_failed())
    show(console, " *** No trailer written: the text holds only the bytes read\r\n");
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails the write with EFBIG, which is reported and
  // keeps the part written, instead of ending the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "--version") {
    auto console = codec::open_console("kesu", false, false);
    show(console, first == "--help" ? std::string(banner) + std::string(usage_text)
                                    : "kesu (torv) " CODEC_VERSION "\r\n");
    return EXIT_SUCCESS;
  }
  int next = 1;
  Option option;
  if (argc > 1 && argv[next][0] == '-' && argv[next] != standard_stream)
    option = read_option(argc, argv, &next);
  std::string in_name = next < argc ? argv[next] : "";
  std::string out_name = next + 1 < argc ? argv[next + 1] : "";
  auto console =
      codec::open_console("kesu", in_name == standard_stream, out_name == standard_stream);
  show(console, banner);
  if (argc < 2) {
    show(console, usage_text);
    return usage_status;
  }
  show(console, option.message);
  if (next >= argc) {
    show(console, usage_text);
    return usage_status;
  }
  codec::Encoder encoder;
  encoder.line_length = option.line_length;
  int in_fd = in_name == standard_stream
                  ? STDIN_FILENO
                  : codec::open_input(console, in_name, "       opening file - ");
  if (in_fd < 0) {
    show(console, "\r\n");
    return codec::keyboard_ended_status;
  }
  auto file = out_name == standard_stream
                  ? codec::standard_output()
                  : open_output(console, out_name, in_fd);
  if (!file) {
    show(console, "\r\n");
    return codec::keyboard_ended_status;
  }
  show(console, " encoding file: " + in_name + " ===> " + out_name);
  bool written = encode_file(console, in_fd, in_name, *file, encoder);
  if (!codec::finish_output(console, *file,
                            written ? codec::Written::complete : codec::Written::incomplete))
    return codec::file_failed_status;
  show(console, "\r\n ===> *** EOF *** ===> checksum written\r\n " +
                    std::to_string(encoder.sums.count) + " bytes read, " +
                    std::to_string(encoder.encoded_count) + " bytes encoded\r\n");
  return EXIT_SUCCESS;
}
