// The file services the temporary graph file leans on: deleting, renaming,
// writing items, and the errors for a file that is open, a name that is
// taken and a file number out of range, on drives mapped to two folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frontends/headless/script_host.h"
#include "machine/emulated_pc.h"
#include "tests/support/temp_folder.h"

namespace torv::test {
namespace {

// Drives the file services of an emulated machine and then looks at the host folders behind drives
// A and B, so that what a call reports and what it leaves on disk are checked separately. The
// constructor makes both folders before it builds the machine over them. A test sets files up
// through folder_ or the services, runs the step that may be refused inside failure(), and reads
// the result back through on_a() and exists_on_a(), closing a written file first.
class FileServices : public testing::Test {
 protected:
  FileServices() {
    std::filesystem::create_directories(folder_.file("a"));
    std::filesystem::create_directories(folder_.file("b"));
    MachineSetup setup;
    setup.working_dir = setup.program_dir = folder_.path();
    setup.drives = {{'A', folder_.file("a")}, {'B', folder_.file("b")}};
    // Built in the body rather than an initialiser because the folders and the setup have to be
    // ready first.
    pc_ = std::make_unique<EmulatedPc>(setup, host_);
  }

  // The kind the step fails with; none when it succeeds.
  static std::optional<ErrorKind> failure(const std::function<void()>& step) {
    try {
      step();
    } catch (const ServiceError& e) {
      // Only a ServiceError becomes a value; another exception passes through and fails the test.
      return e.kind();
    }
    return std::nullopt;
  }

  std::string on_a(const std::string& name) const { return folder_.read_file("a/" + name); }
  bool exists_on_a(const std::string& name) const { return std::filesystem::exists(folder_.file("a") / name); }

  // The members are destroyed in reverse order, so the machine goes before the host it was built
  // with and the folder its drives map to.
  TempFolder folder_;
  ScriptHost host_{{}, "."};
  std::unique_ptr<EmulatedPc> pc_;
};

TEST_F(FileServices, ItemsAreWrittenAsTheGraphFilesNeedThem) {
  pc_->devices().files.open_text(1, "A:OUT.GRF", FileMode::output);
  // A string goes out bare; a number gets a blank or a minus sign before it and a blank after it,
  // so -7 and 0 come out with two blanks between them.
  pc_->devices().files.write_items(1, {std::string("D"), 5, -7, 0, std::string(" x ")});
  // Here items are parted by commas and strings are quoted, which keeps the comma of a,b inside
  // its item.
  pc_->devices().files.write_quoted_items(1, {std::string("W"), 12, -3, std::string("a,b")});
  pc_->devices().files.close_file(1);
  EXPECT_EQ(on_a("OUT.GRF"), "D 5 -7  0  x \r\n\"W\",12,-3,\"a,b\"\r\n");
  // Append goes on at the end; output starts the file afresh.
  pc_->devices().files.open_text(1, "A:OUT.GRF", FileMode::append);
  pc_->devices().files.write_items(1, {1});
  pc_->devices().files.close_file(1);
  EXPECT_EQ(on_a("OUT.GRF"), "D 5 -7  0  x \r\n\"W\",12,-3,\"a,b\"\r\n 1 \r\n");
  pc_->devices().files.open_text(1, "A:OUT.GRF", FileMode::output);
  pc_->devices().files.close_file(1);
  EXPECT_EQ(on_a("OUT.GRF"), "");
  // Writing to a number that is not open, or is open for reading, fails.
  EXPECT_EQ(failure([&] { pc_->devices().files.write_items(2, {1}); }), ErrorKind::bad_file_number);
}

TEST_F(FileServices, DeleteTakesOnlyAFileThatIsThereAndClosed) {
  folder_.write_file("a/TORVX.GRF", "old");
  folder_.write_file("b/TORVX.GRF", "other drive");
  pc_->devices().files.open_text(2, "A:TORVX.GRF", FileMode::input);
  EXPECT_EQ(failure([&] { pc_->devices().files.delete_file("A:TORVX.GRF"); }), ErrorKind::file_already_open);
  EXPECT_TRUE(exists_on_a("TORVX.GRF"));
  pc_->devices().files.close_file(2);
  // Lower case names the same file, and closing number 2 was all it took to free it.
  EXPECT_EQ(failure([&] { pc_->devices().files.delete_file("a:torvx.grf"); }), std::nullopt);
  EXPECT_FALSE(exists_on_a("TORVX.GRF"));
  EXPECT_EQ(folder_.read_file("b/TORVX.GRF"), "other drive");
  EXPECT_EQ(failure([&] { pc_->devices().files.delete_file("A:TORVX.GRF"); }), ErrorKind::file_not_found);
  // A wildcard is refused as a name: the error is not file_not_found, though no such file is left.
  EXPECT_EQ(failure([&] { pc_->devices().files.delete_file("A:TOR*X.GRF"); }), ErrorKind::bad_file_name);
}

TEST_F(FileServices, RenameNeedsTheOldNameAndAFreeNewOne) {
  folder_.write_file("a/TORVT.GRF", "session");
  folder_.write_file("a/KEEP.GRF", "kept");
  struct Case {
    const char* from;
    const char* to;
    std::optional<ErrorKind> kind;
  };
  const Case refused[] = {
      {"A:NONE.GRF", "A:NEW.GRF", ErrorKind::file_not_found},
      {"A:TORVT.GRF", "A:KEEP.GRF", ErrorKind::file_already_exists},
      {"A:TORVT.GRF", "A:BAD NAME.GRF", ErrorKind::bad_file_name},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(failure([&] { pc_->devices().files.rename_file(c.from, c.to); }), c.kind) << c.from << " to " << c.to;
    EXPECT_EQ(on_a("TORVT.GRF"), "session");
    EXPECT_EQ(on_a("KEEP.GRF"), "kept");
  }
  pc_->devices().files.open_text(1, "A:TORVT.GRF", FileMode::append);
  EXPECT_EQ(failure([&] { pc_->devices().files.rename_file("A:TORVT.GRF", "A:TORVX.GRF"); }),
            ErrorKind::file_already_open);
  pc_->devices().files.close_file(1);
  EXPECT_EQ(failure([&] { pc_->devices().files.rename_file("A:TORVT.GRF", "A:TORVX.GRF"); }), std::nullopt);
  EXPECT_FALSE(exists_on_a("TORVT.GRF"));
  EXPECT_EQ(on_a("TORVX.GRF"), "session");
}

TEST_F(FileServices, AFileNumberOrAFileInUseCannotBeOpenedTwice) {
  folder_.write_file("a/G.GRF", "x\r\n");
  pc_->devices().files.open_text(1, "A:G.GRF", FileMode::append);
  // Number 1 is taken while the file is new; next the number is free but the file is open; then
  // both are in use.
  EXPECT_EQ(failure([&] { pc_->devices().files.open_text(1, "A:OTHER.GRF", FileMode::output); }),
            ErrorKind::file_already_open);
  EXPECT_EQ(failure([&] { pc_->devices().files.open_text(2, "A:G.GRF", FileMode::output); }),
            ErrorKind::file_already_open);
  EXPECT_EQ(failure([&] { pc_->devices().files.open_records(1, "A:G.GRF", RecordAccess::read); }),
            ErrorKind::file_already_open);
  // G.GRF is still open here, yet the number is what gets reported.
  for (const int bad : {0, 4, -1})
    EXPECT_EQ(failure([&] { pc_->devices().files.open_text(bad, "A:G.GRF", FileMode::input); }),
              ErrorKind::bad_file_number)
        << bad;
  pc_->devices().files.close_all();
  EXPECT_EQ(failure([&] { pc_->devices().files.open_text(1, "A:G.GRF", FileMode::append); }), std::nullopt);
}

}  // namespace
}  // namespace torv::test
