#pragma once
// A fresh folder holding the shipped program files of data/, which also
// serves as working directory and drives: torv run there as a user runs it,
// with the configuration as shipped.

#include "tests/support/temp_folder.h"

namespace torv::test {

class ProgramFolder : public TempFolder {
 public:
  ProgramFolder();
};

}  // namespace torv::test
