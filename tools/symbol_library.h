#pragma once
// The symbol library TORV.SYM: a file of 128-byte records whose record 1 is
// the device configuration and the group table, followed by each group's
// directory and its symbols' command strings.
//
// A group's directory starts at its group_start_record and holds entries of
// 16 bytes, eight to a record, running on from record to record:
//
//   bytes 1-10  name, padded with blanks (a blank first character ends the list)
//   11-12       first data record, counted from the directory's first record
//   13-14       box width at scale 4, pixels
//   15-16       box height
//
// A symbol's data runs from its own start to the next entry's start, one
// command string of 128 characters per record. Library contents the program
// cannot hold (a group of more than 99 symbols, a symbol of more than 20
// records, a directory without its end) are reported as a failure to read it.

#include "core/constants.h"
#include "core/torv.h"

namespace torv {

inline constexpr int library_file = files::program;
inline constexpr const char* library_name = "TORV.SYM";

// Opens TORV.SYM as file 3 with 128-byte records; for reading alone unless
// the record is to be written back.
void open_symbol_library(Torv& t, RecordAccess access = RecordAccess::read);

// Reads the directory of group g from the open library.
void load_group_directory(Torv& t, int g);

// Makes symbol s (0-based) of the loaded directory the current object's
// size and command strings 1 to last_string.
void load_symbol(Torv& t, int s);

}  // namespace torv
