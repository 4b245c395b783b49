#pragma once
// When the kept program files (the fonts and the symbol library) are looked
// at again. Outside a pass every use of a kept file asks for its stamp, so
// a file changed on the disk is read again at its next use. A pass is one
// reading of a graph file from its first object to its last: the stamp of
// each file is asked for at its first use in the pass and, while it is
// unchanged, not again until the pass ends, so a drawing of many text
// lines and symbols costs no look at the disk an object. A file changed
// during a pass is read again in the next one.

#include <optional>
#include <string_view>

#include "core/torv.h"

namespace torv {

// The file's stamp for the kept contents to be compared with: the kept
// stamp itself once the file was found unchanged in the present pass.
template <class Contents>
std::optional<FileStamp> stamp_now(Files& files, std::string_view name, KeptFile<Contents>& kept) {
  if (kept.confirmed) return kept.stamp;
  std::optional<FileStamp> stamp = files.file_stamp(name);
  kept.confirmed = kept.in_pass && stamp && stamp == kept.stamp;
  return stamp;
}

// While one lives, the fonts and the library are in a pass.
class ProgramFilesPass {
 public:
  ProgramFilesPass(FontState& fonts, SymbolDirectory& library);
  ~ProgramFilesPass();
  ProgramFilesPass(const ProgramFilesPass&) = delete;
  ProgramFilesPass& operator=(const ProgramFilesPass&) = delete;

 private:
  template <class F>
  void each(F f);
  FontState& fonts_;
  SymbolDirectory& library_;
};

}  // namespace torv
