#include "readers/kept_files.h"

namespace torv {

template <class F>
void ProgramFilesPass::each(F f) {
  for (auto& font : fonts_.kept) f(font);
  f(library_.kept);
}

ProgramFilesPass::ProgramFilesPass(FontState& fonts, SymbolDirectory& library) : fonts_(fonts), library_(library) {
  each([](auto& kept) { kept.in_pass = true; });
}

ProgramFilesPass::~ProgramFilesPass() {
  each([](auto& kept) { kept.in_pass = kept.confirmed = false; });
}

}  // namespace torv
