#include "tests/support/program_folder.h"

namespace torv::test {

ProgramFolder::ProgramFolder() {
  for (const auto& e : std::filesystem::directory_iterator(TORV_DATA_DIR))
    if (e.path().filename().string().rfind("TORV.", 0) == 0)
      std::filesystem::copy_file(e.path(), file(e.path().filename().string()));
}

}  // namespace torv::test
