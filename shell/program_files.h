#pragma once
// Where torv finds its program files when no folder is named: a per-user
// copy of the shipped files, so that the configuration record can be
// rewritten. The copy is made on the first run and brought up to date when
// the shipped files change; the device settings the user made in TORV.SYM
// are kept.

#include <filesystem>

namespace torv {

// Brings the per-user folder up to date from shipped; returns the folder.
std::filesystem::path prepare_program_dir(const std::filesystem::path& shipped,
                                          const std::filesystem::path& user_dir);

// The shipped program files: share/torv of an installed torv, found from
// the folder it runs from, otherwise the source tree's data folder it was
// built from.
std::filesystem::path shipped_program_dir(const std::filesystem::path& built_from);

// The sample graph files: share/doc/torv/samples of an installed torv,
// otherwise the source tree's samples folder.
std::filesystem::path samples_dir(const std::filesystem::path& built_from);

// $XDG_DATA_HOME/torv, or ~/.local/share/torv.
std::filesystem::path default_user_dir();

}  // namespace torv
