// The output file of either program, written under a working name and given
// its own name only when it is complete.
//
// A regular file, new or replacing one, is written as NAME.part beside NAME
// and renamed onto NAME only when the run succeeds: a failed run never
// leaves a damaged file under the name, nor destroys the file that was
// there. After a failure the bytes written so far stay in NAME.part and a
// line says so. A device, a pipe or the standard output is written straight
// into, since it cannot be renamed.
//
// The programs call create_output, write through a ByteSink on its fd, then
// close_files and finish_output.
#pragma once

#include <optional>
#include <string>

#include "codec/console.h"
#include "codec/stream.h"

namespace codec {

struct OutputFile {
  std::string name;    // as the user gave it
  std::string target;  // the file the name stands for, symbolic links followed
  std::string part;    // the working file; empty when written straight into
  int fd = -1;
};

// Creates the output; an existing file only when `replace` says so, and
// never the input file itself (replacing it would lose it). Nothing when
// that fails, after a line on the standard error with the reason.
std::optional<OutputFile> create_output(Console& console, const std::string& name, Replace replace,
                                        int input_fd);

// The standard output, named "-", written straight into.
OutputFile standard_output();

// Flushes and closes the output after a run through the files; says which
// file failed, if one did, and returns false then.
bool close_files(Console& console, const ByteSource& in, const std::string& in_name, ByteSink& out,
                 const OutputFile& file);

// How a run left its output.
enum class Written {
  complete,      // every byte, and for usek a file that checks good
  incomplete,    // cut short by a failed file, a refused character or a missing trailer
  check_failed,  // decoded to the end, but the trailer's count or checksums disagree
};

// Gives a complete output its name; keeps any other as NAME.part and says
// so, and why. Returns whether the output is now complete under its name.
bool finish_output(Console& console, const OutputFile& file, Written written);

}  // namespace codec
