// Screen, keyboard and file names of the two encoding utilities.
//
// Messages go to the standard output exactly as given (line ends are
// carriage return and line feed); answers are lines of the standard input.
// Both programs open their input and choose their output file the same way:
// a name that does not work is asked for again, and an existing output file
// is replaced only after the answer Y.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "codec/stream.h"

namespace codec {

// Exit status when the keyboard input ends at a prompt.
constexpr int keyboard_ended_status = 1;
// Exit status when a file fails while it is read or written.
constexpr int file_failed_status = 1;

void show(std::string_view text);
// One typed line without its line end; nothing when the keyboard input has ended.
std::optional<std::string> read_answer();

// Opens the file for reading; while that fails, shows `failure_text`, the
// name and the " Input file:  " prompt and reads a new name.
// Returns -1 when the keyboard input ends.
int open_input(std::string& name, std::string_view failure_text);

enum class Replace { no, yes };
// While a file called `name` exists, asks whether to replace it or reads a
// new name. Nothing when the keyboard input ends.
std::optional<Replace> confirm_output_name(std::string& name);
// Creates the output file; an existing file only when `replace` says so,
// and never the input file itself (replacing it would empty it before it
// is read).
int create_output(const std::string& name, Replace replace, int input_fd);

// Flushes and closes the output after a run through the files; says which
// file failed, if one did, and returns false then.
bool close_files(const ByteSource& in, const std::string& in_name, ByteSink& out, int out_fd,
                 const std::string& out_name);

}  // namespace codec
