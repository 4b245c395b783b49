// Installation as a user or a packager does it: cmake --install to a
// prefix, the installed torv run from there with no program folder named,
// and the manual pages rendered by man.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace torv::test {
namespace {

int run(const std::string& command) { return WEXITSTATUS(std::system(command.c_str())); }

class Installed : public TempFolder {
 public:
  Installed() {
    installed_ = run("cmake --install '" TORV_BUILD_DIR "' --prefix '" + prefix().string() + "' >'" +
                     (path() / "install.txt").string() + "' 2>&1") == 0;
  }
  std::filesystem::path prefix() const { return path() / "prefix"; }
  bool installed() const { return installed_; }
  // Runs an installed program with a home of its own, in the folder.
  int program(const std::string& arguments) const {
    return run("cd '" + path().string() + "' && HOME='" + (path() / "home").string() +
               "' XDG_DATA_HOME= '" + (prefix() / "bin").string() + "/'" + arguments +
               " </dev/null >out.txt 2>err.txt");
  }

 private:
  bool installed_ = false;
};

TEST(Install, TheInstalledTorvRunsFromItsPrefix) {
  Installed i;
  ASSERT_TRUE(i.installed()) << i.read_file("install.txt");
  const auto share = i.prefix() / "share";
  for (const char* file : {"bin/torv", "bin/kesu", "bin/usek", "share/torv/TORV.SYM", "share/torv/TORV.FT5",
                           "share/torv/TORV.PIC", "share/man/man1/torv.1", "share/man/man1/kesu.1",
                           "share/man/man1/usek.1", "share/applications/torv.desktop",
                           "share/icons/hicolor/scalable/apps/torv.svg", "share/doc/torv/samples/GALLERY.GFL"})
    EXPECT_TRUE(std::filesystem::exists(i.prefix() / file)) << file;

  // The help names the installed samples; an export of one of them works
  // with the installed program files, which become the per-user copy.
  std::ofstream(share / "torv" / "TORV.HLP", std::ios::app) << "installed\r\n";
  ASSERT_EQ(i.program("torv --help"), 0);
  EXPECT_NE(i.read_file("out.txt").find((share / "doc/torv/samples").string()), std::string::npos);
  ASSERT_EQ(i.program("torv --export '" + (share / "doc/torv/samples/HOUSE.GRF").string() + "' house.png"), 0)
      << i.read_file("err.txt");
  EXPECT_TRUE(std::filesystem::exists(i.file("house.png")));
  std::ifstream copy(i.path() / "home/.local/share/torv/TORV.HLP", std::ios::binary);
  const std::string help((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
  EXPECT_NE(help.find("installed\r\n"), std::string::npos) << "the per-user copy is not of the installed files";
  for (const char* program : {"kesu", "usek"}) {
    EXPECT_EQ(i.program(std::string(program) + " --version"), 0) << program;
    EXPECT_NE(i.read_file("out.txt").find(program), std::string::npos) << program;
  }
  EXPECT_EQ(run("xmllint --noout '" + (share / "icons/hicolor/scalable/apps/torv.svg").string() + "'"), 0);
  const std::string desktop = i.read_file("prefix/share/applications/torv.desktop");
  EXPECT_NE(desktop.find("Exec=torv\n"), std::string::npos);
  EXPECT_NE(desktop.find("Icon=torv\n"), std::string::npos);
}

TEST(Install, ManualPagesRenderWithEverySection) {
  Installed i;
  ASSERT_TRUE(i.installed()) << i.read_file("install.txt");
  for (const std::string page : {"torv", "kesu", "usek"}) {
    const std::string command = "MANWIDTH=80 man --warnings -l '" + (i.prefix() / "share/man/man1" / (page + ".1")).string() +
                                "' >'" + i.file(page + ".txt").string() + "' 2>'" + i.file(page + ".err").string() + "'";
    ASSERT_EQ(run(command), 0) << page;
    EXPECT_EQ(i.read_file(page + ".err"), "") << page;
    const std::string text = i.read_file(page + ".txt");
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"})
      EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << page << ": " << section;
  }
}

}  // namespace
}  // namespace torv::test
