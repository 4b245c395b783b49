#pragma once
// The bytes of the symbol library TORV.SYM, read and written here alone: by
// the configuration, the SYMBOLS tool and the object reader, the check of
// the program files, the preview tool and the test fixtures. The file is a
// sequence of 128-byte records numbered from 1; integers are 16 bits, low
// byte first. Offsets below count from 0 within a record.
//
//   record 1    0-1     group_count N (at most 39: the table stops at 80)
//               2g-2g+1 group_start_record(g) for g = 1 ... N
//               80-84   device settings: data drive letter, printer,
//                       joystick, light pen ("Y" or "N"), plotter digit
//               85-127  blanks
//   directory   of group g, from group_start_record(g) on: 8 entries of 16
//               bytes a record, running on from record to record:
//                 0-9   name, padded with blanks; a blank first character
//                       ends the directory
//                 10-11 start: the first data record, counted from the
//                       directory's first record (the terminating entry's
//                       start is the record after the group's last data)
//                 12-13 box width at scale 4, pixels
//                 14-15 box height
//   data        a symbol's records run from its start to the next entry's
//               start, one command string of 128 characters a record.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/constants.h"
#include "machine/files/files.h"

namespace torv::library {

inline constexpr int record_size = static_cast<int>(std::tuple_size_v<Record>);
inline constexpr int max_groups = max_symbol_groups;
inline constexpr int settings_at = 80;
inline constexpr int settings_length = 5;
inline constexpr int entries_per_record = 8;
inline constexpr int entry_size = 16;
inline constexpr int name_length = 10;

int record_int(const Record& r, int at);
void put_record_int(Record& r, int at, int v);

// Record 1.
int group_count(const Record& first);
int group_start_record(const Record& first, int g);  // g from 1
std::string device_settings(const Record& first);   // the five setting bytes
// Record 1 with new settings: the group table part (bytes 0-79) kept, the
// settings behind it, blanks to the end.
Record with_device_settings(const Record& first, std::string_view settings);

struct DirectoryEntry {
  std::string name;  // name_length characters, blanks included
  int start = 0;     // counted from the directory's first record
  int width = 0, height = 0;
  bool ends_directory() const { return name[0] == ' '; }
};

DirectoryEntry directory_entry(const Record& r, int i);  // i = 0 ... 7
void put_directory_entry(Record& r, int i, const DirectoryEntry& e);

// A group's directory: its symbols' entries, and the start of the
// terminating entry (0 when the directory has none).
struct GroupDirectory {
  std::vector<DirectoryEntry> symbols;
  int end = 0;
  bool complete = false;  // the terminating entry was found
};

// Reads the directory beginning at record first. get(n) gives record n, or
// nothing past the end of the file, which ends the directory there; more
// than most symbols also end it, incomplete.
GroupDirectory read_group_directory(int first, const std::function<std::optional<Record>(int)>& get,
                                    size_t most);

// The record numbers in the file where each symbol's data begins, symbol
// after symbol, and then the terminating entry's: a symbol's data records
// run from its own up to the next one. first is the directory's first
// record, which the entries' starts count from.
std::vector<int> data_starts(const GroupDirectory& dir, int first);

std::string data_string(const Record& r);  // all 128 characters
Record data_record(std::string_view commands);  // padded with blanks

// A whole library, for the test fixtures and the benchmarks:
// record 1 with six groups (bytes 14-79 zero), then group after group its
// directory and its symbols' data. Groups not given are empty.
struct Symbol {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::string> records;  // command strings, padded to 128
};
std::string library_bytes(const std::vector<std::vector<Symbol>>& groups, std::string_view settings);

}  // namespace torv::library
