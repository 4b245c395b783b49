// A typed or listed name, as every place that takes one forms it: with the
// data drive in front and an extension behind, and as it stands. A name
// the rules accept is an 8.3 name on a known drive, and it resolves to a
// file directly inside that drive's folder.
#include <filesystem>

#include "fuzz/support.h"
#include "machine/errors.h"
#include "machine/files/dos_name.h"

namespace {

bool plain_part(std::string_view part, size_t longest) {
  if (part.empty() || part.size() > longest) return false;
  for (const char c : part)
    if (c <= ' ' || c >= 0x7F || std::string_view("\"*+,./:;<=>?[\\]|").find(c) != std::string_view::npos)
      return false;
  return true;
}

void check(const torv::Drives& drives, const std::filesystem::path& folder, const std::string& text) {
  using namespace torv;
  DosName name;
  try {
    name = parse_dos_name(text);
  } catch (const ServiceError& e) {
    fuzz::require(e.kind() == ErrorKind::bad_file_name);
    return;
  }
  const auto dot = name.file.find('.');
  fuzz::require(plain_part(name.file.substr(0, dot), 8));
  fuzz::require(dot == std::string::npos || plain_part(name.file.substr(dot + 1), 3));
  try {
    const auto path = drives.resolve(name);
    fuzz::require(path.parent_path() == folder);
  } catch (const ServiceError& e) {
    fuzz::require(e.kind() == ErrorKind::bad_file_name || e.kind() == ErrorKind::file_not_found);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace torv;
  const auto& folder = fuzz::folder().path();
  static const Drives drives(folder, {{'A', folder}, {'B', folder}, {'C', folder}, {'D', folder}});
  const std::string typed(fuzz::text_of({data, size}));
  check(drives, folder, typed);
  check(drives, folder, "A:" + typed + ".GRF");
  check(drives, folder, "A:" + typed + ".GFL");
  return 0;
}
