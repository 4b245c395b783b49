// Screen, keyboard and file names of the two encoding utilities.
//
// Messages go to the screen stream exactly as given (line ends are carriage
// return and line feed): the standard output, or the standard error when
// kesu writes its text to the standard output. Answers are lines of the
// standard input; when the standard input carries the file itself ("-"),
// questions are asked and answered on the terminal, and without one no
// question can be answered. Every failure also gets one line on the
// standard error, "program: what happened", for scripts and logs.
//
// Both programs open their input and choose their output file the same way:
// a name that does not work is asked for again, and an existing output file
// is replaced only after the answer Y.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace codec {

// Exit status when the keyboard input ends at a prompt or no question can be asked.
constexpr int keyboard_ended_status = 1;
// Exit status when a file fails while it is read or written, or the text is damaged.
constexpr int file_failed_status = 1;

struct Console {
  std::string_view program;          // "kesu" or "usek", in front of standard error lines
  std::FILE* screen = stdout;        // messages
  std::FILE* keyboard = stdin;       // answers; nullptr when there is none
  std::FILE* questions = stdout;     // prompts: the terminal when answers come from it
};

// The console of a program whose standard input carries the file when
// `input_is_stdin`, and whose standard output carries the text when
// `output_is_stdout`.
Console open_console(std::string_view program, bool input_is_stdin, bool output_is_stdout);

void show(Console& console, std::string_view text);
// One line on the standard error: "program: text".
void complain(Console& console, std::string_view text);
// Shows the prompt and reads one typed line without its line end. Nothing
// when there is no keyboard or its input has ended, after saying so.
std::optional<std::string> ask(Console& console, std::string_view prompt);

// The system's reason for a failure, as "name: reason".
std::string failure_reason(std::string_view name, int error);

// Opens the file for reading; while that fails, shows `failure_text`, the
// name and the " Input file:  " prompt and reads a new name.
// Returns -1 when no new name can be had.
int open_input(Console& console, std::string& name, std::string_view failure_text);

enum class Replace { no, yes };
// While a file called `name` exists, asks whether to replace it or reads a
// new name. Nothing when no answer can be had.
std::optional<Replace> confirm_output_name(Console& console, std::string& name);

}  // namespace codec
