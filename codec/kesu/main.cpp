// kesu: writes the encoded text of a file into a second file.
//
// Command line: kesu [-h || -l xxx] infile outfile. The option sets the body
// line length (-h 60, -l any of 4 .. 251, 78 otherwise). A file that cannot
// be opened is asked for again; an existing output file is replaced only
// after the answer Y. The run ends with the count of bytes read and of body
// characters written.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codec/console.h"
#include "codec/format.h"

namespace {

using codec::show;

constexpr int usage_status = 2;
constexpr std::string_view usage_text = "Usage: kesu [-h || -l xxx] infile outfile \r\n";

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

// Reads the option in argv[*next] and moves *next past it (and past the number of -l).
int read_option(int argc, char** argv, int* next) {
  const char* option = argv[(*next)++];
  switch (option[1]) {
    case 'h':
    case 'H':
      return codec::short_line_length;
    case 'l':
    case 'L': {
      long value = option_number(*next < argc ? argv[(*next)++] : "");
      show("\r\n[" + std::to_string(value) + "]\r\n");
      if (value < codec::min_line_length || value > codec::max_line_length) {
        show("m LINELENGTH specified out of range - default to 78\r\n");
        return codec::default_line_length;
      }
      return static_cast<int>(value);
    }
    default:
      show("\r\n UNRECOGNIZED option - ignored !\r\n");
      return codec::default_line_length;
  }
}

// Creates the output file, asking for another name while that fails. A name
// typed after a failure is asked about again when it exists, so that no file
// is replaced without the answer Y. Returns -1 when the keyboard input ends.
int open_output(std::string& name, int in_fd) {
  for (;;) {
    auto replace = codec::confirm_output_name(name);
    if (!replace) return -1;
    int fd = codec::create_output(name, *replace, in_fd);
    if (fd >= 0) return fd;
    show("       opening file - " + name + "\r\n Output file: ");
    auto answer = codec::read_answer();
    if (!answer) return -1;
    name = *answer;
  }
}

// Writes the whole encoded text; returns false when a file failed, after saying which.
bool encode_file(int in_fd, const std::string& in_name, int out_fd, const std::string& out_name,
                 codec::Encoder& encoder) {
  codec::ByteSource in(in_fd);
  codec::ByteSink out(out_fd);
  codec::write_header(out, in_name);
  for (auto bytes = in.peek(); !bytes.empty(); bytes = in.peek()) {
    codec::encode_bytes(encoder, bytes, out);
    in.skip(bytes.size());
  }
  codec::finish_encoding(encoder, out);
  return codec::close_files(in, in_name, out, out_fd, out_name);
}

}  // namespace

int main(int argc, char** argv) {
  show(" kesu: Binary-to-Ascii conversion\r\n   TAMU-DEX  v2.1\r\n");
  if (argc < 2) {
    show(usage_text);
    return usage_status;
  }
  int next = 1;
  codec::Encoder encoder;
  if (argv[next][0] == '-') encoder.line_length = read_option(argc, argv, &next);
  if (next >= argc) {
    show(usage_text);
    return usage_status;
  }
  std::string in_name = argv[next++];
  int in_fd = codec::open_input(in_name, "       opening file - ");
  if (in_fd < 0) {
    show("\r\n");
    return codec::keyboard_ended_status;
  }
  std::string out_name = next < argc ? argv[next] : "";
  int out_fd = open_output(out_name, in_fd);
  if (out_fd < 0) {
    show("\r\n");
    return codec::keyboard_ended_status;
  }
  show(" encoding file: " + in_name + " ===> " + out_name);
  if (!encode_file(in_fd, in_name, out_fd, out_name, encoder)) return codec::file_failed_status;
  show("\r\n ===> *** EOF *** ===> checksum written\r\n " + std::to_string(encoder.sums.count) +
       " bytes read, " + std::to_string(encoder.encoded_count) + " bytes encoded\r\n");
  return EXIT_SUCCESS;
}
