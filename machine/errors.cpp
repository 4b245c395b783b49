#include "machine/errors.h"

#include <cstdio>

namespace torv {

std::string_view error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::file_not_found: return "file not found";
    case ErrorKind::file_already_exists: return "file already exists";
    case ErrorKind::file_already_open: return "file already open";
    case ErrorKind::input_past_end: return "input past end";
    case ErrorKind::bad_file_name: return "bad file name";
    case ErrorKind::bad_file_number: return "bad file number";
    case ErrorKind::too_many_files: return "too many files";
    case ErrorKind::device_fault: return "device fault";
    case ErrorKind::out_of_paper: return "out of paper";
    case ErrorKind::device_timeout: return "device time-out";
    case ErrorKind::device_io_error: return "device input/output error";
    case ErrorKind::device_unavailable: return "device unavailable";
    case ErrorKind::disk_full: return "disk full";
    case ErrorKind::out_of_memory: return "out of memory";
    case ErrorKind::file_in_use: return "file in use by another torv";
    case ErrorKind::other: return "disk or device failure";
  }
  return "unknown error";
}

std::string excerpt(std::string_view text, size_t longest) {
  std::string out;
  for (const char c : text) {
    if (out.size() >= longest) return out + "...";
    if (c >= ' ' && c < 0x7F) {
      out += c;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      out += code;
    }
  }
  return out;
}

}  // namespace torv
