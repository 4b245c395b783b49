#pragma once
// The symbol library TORV.SYM: a file of 128-byte records whose record 1 is
// the device configuration and the group table, followed by each group's
// directory and its symbols' command strings.
//
// Its layout is in readers/library_file.h. Library contents the program
// cannot hold (a group of more than 99 symbols, a symbol of more than 20
// records, a directory without its end) are reported as a failure to read it.
// Records once read are kept for the run, until the file changes (its size
// or its times) or the program writes it.

#include "core/constants.h"
#include "core/torv.h"

namespace torv {

inline constexpr int library_file = files::program;
inline constexpr const char* library_name = "TORV.SYM";

// Opens TORV.SYM as file 3 with 128-byte records; for reading alone unless
// the record is to be written back. The records kept from earlier reads
// stay while the file is unchanged and it is opened for reading.
void open_symbol_library(Files& files, SymbolDirectory& d, RecordAccess access = RecordAccess::read);

// While one lives, the library is read as the object reader reads it: the
// kept records while TORV.SYM is unchanged, the file opened as file 3 only
// for a record not kept, and closed again at the end.
class LibraryOnDemand {
 public:
  LibraryOnDemand(Files& files, SymbolDirectory& d);
  ~LibraryOnDemand();
  LibraryOnDemand(const LibraryOnDemand&) = delete;
  LibraryOnDemand& operator=(const LibraryOnDemand&) = delete;

 private:
  Files& files_;
  SymbolDirectory& d_;
};

// Reads the directory of group g from the open library.
void load_group_directory(Files& files, const Configuration& c, SymbolDirectory& d, int g);

// Makes symbol s (0-based) of the loaded directory the current object's
// size and command strings 1 to last_string.
void load_symbol(Files& files, SymbolDirectory& d, GraphObject& o, int s);

}  // namespace torv
