// kesu and usek as a user meets them: each case runs the real program as a
// child process in an empty working directory, with the given keyboard
// input, and checks the screen text, the exit status and the files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kesu_banner = " kesu: Binary-to-Ascii conversion\r\n   TAMU-DEX  v2.1\r\n";
const std::string kesu_usage = "Usage: kesu [-h || -l xxx] infile outfile \r\n";
const std::string usek_banner = "\r\n usek: Ascii-to-Binary recovery\r\n   TAMU-DEX  v2.0\r\n";
const std::string abc_text =
    "xkesu Begin ABC.TXT\r\n5sdp=\r\nxkesu End N 3 3 E 40 S ca R 396\r\n\n";
const std::string good = "File checksum is good.";

struct Outcome {
  std::string screen;
  int status;
};

std::string quoted(const std::string& argument) {
  std::string text = "'";
  for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

class Programs : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "codec-programs-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directory(root_ / "work");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path work() const { return root_ / "work"; }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(work() / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream file(work() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) { return fs::exists(work() / name); }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  Outcome run(const char* program, const std::vector<std::string>& arguments,
              const std::string& keyboard = "") {
    std::ofstream(root_ / "keyboard", std::ios::binary) << keyboard;
    std::string command = "cd " + quoted(work()) + " && " + program;
    for (const auto& argument : arguments) command += " " + quoted(argument);
    command += " < " + quoted(root_ / "keyboard") + " > " + quoted(root_ / "screen");
    int status = std::system(command.c_str());
    std::ifstream screen(root_ / "screen", std::ios::binary);
    return {std::string(std::istreambuf_iterator<char>(screen), std::istreambuf_iterator<char>()),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }
  Outcome kesu(const std::vector<std::string>& arguments, const std::string& keyboard = "") {
    return run(KESU_BINARY, arguments, keyboard);
  }
  Outcome usek(const std::vector<std::string>& arguments, const std::string& keyboard = "") {
    return run(USEK_BINARY, arguments, keyboard);
  }

 private:
  fs::path root_;
};

std::string kesu_summary(const std::string& in, const std::string& out, int read, int encoded) {
  return " encoding file: " + in + " ===> " + out +
         "\r\n ===> *** EOF *** ===> checksum written\r\n " + std::to_string(read) +
         " bytes read, " + std::to_string(encoded) + " bytes encoded\r\n";
}

// Bytes whose groups are never zero, so that a body line is easy to measure.
std::string nonzero_bytes(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(1 + i % 250));
  return bytes;
}

TEST_F(Programs, KesuWithoutFilesShowsUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string screen;
  };
  const Case cases[] = {
      {{}, kesu_banner + kesu_usage},
      {{"-h"}, kesu_banner + kesu_usage},
      {{"-l", "10"}, kesu_banner + "\r\n[10]\r\n" + kesu_usage},
  };
  for (const auto& c : cases) {
    Outcome result = kesu(c.arguments);
    EXPECT_EQ(result.screen, c.screen);
    EXPECT_EQ(result.status, 2);
  }
  EXPECT_TRUE(files().empty());
}

TEST_F(Programs, KesuWorkedExample) {
  write("ABC.TXT", "ABC");
  Outcome result = kesu({"ABC.TXT", "abc.k"});
  EXPECT_EQ(result.screen, kesu_banner + kesu_summary("ABC.TXT", "abc.k", 3, 5));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read("abc.k"), abc_text);
}

TEST_F(Programs, KesuLineLengthOptions) {
  const std::string out_of_range = "m LINELENGTH specified out of range - default to 78\r\n";
  struct Case {
    std::vector<std::string> option;
    std::string message;
    std::size_t line_length;
  };
  const Case cases[] = {
      {{"-l", "4"}, "\r\n[4]\r\n", 4},
      {{"-l", "251"}, "\r\n[251]\r\n", 251},
      {{"-L", " \t17"}, "\r\n[17]\r\n", 17},
      {{"-l", "+9x"}, "\r\n[9]\r\n", 9},
      {{"-l", "3"}, "\r\n[3]\r\n" + out_of_range, 78},
      {{"-l", "252"}, "\r\n[252]\r\n" + out_of_range, 78},
      {{"-l", "-5"}, "\r\n[-5]\r\n" + out_of_range, 78},
      {{"-l", "abc"}, "\r\n[0]\r\n" + out_of_range, 78},
      {{"-h"}, "", 60},
      {{"-H"}, "", 60},
      {{"-x"}, "\r\n UNRECOGNIZED option - ignored !\r\n", 78},
      {{"-"}, "\r\n UNRECOGNIZED option - ignored !\r\n", 78},
  };
  write("in", nonzero_bytes(400));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option[0] + (c.option.size() > 1 ? " " + c.option[1] : ""));
    std::filesystem::remove(work() / "out");
    auto arguments = c.option;
    arguments.insert(arguments.end(), {"in", "out"});
    Outcome result = kesu(arguments);
    std::size_t breaks = 500 / c.line_length;
    EXPECT_EQ(result.screen,
              kesu_banner + c.message + kesu_summary("in", "out", 400, 500 + 2 * breaks));
    std::string text = read("out");
    std::size_t body = text.find("\r\n") + 2;
    EXPECT_EQ(text.find("\r\n", body) - body, c.line_length);
  }
}

TEST_F(Programs, KesuSummaryCountsLineBreaks) {
  write("five", "\1\2\3\4\5");
  EXPECT_EQ(kesu({"five", "a"}).screen, kesu_banner + kesu_summary("five", "a", 5, 10));
  EXPECT_EQ(kesu({"-l", "4", "five", "b"}).screen,
            kesu_banner + "\r\n[4]\r\n" + kesu_summary("five", "b", 5, 14));
}

TEST_F(Programs, KesuOptionAfterTheFilesIsAFileName) {
  write("in", "ABC");
  Outcome result = kesu({"in", "-h"});
  EXPECT_EQ(result.screen, kesu_banner + kesu_summary("in", "-h", 3, 5));
  EXPECT_TRUE(exists("-h"));
}

TEST_F(Programs, KesuAsksForNamesThatDoNotWork) {
  write("in", "ABC");
  Outcome missing_output = kesu({"in"}, "out.k\n");
  EXPECT_EQ(missing_output.screen, kesu_banner + "       opening file - \r\n Output file: " +
                                       kesu_summary("in", "out.k", 3, 5));
  EXPECT_TRUE(exists("out.k"));

  Outcome missing_input = kesu({"nothere", "second.k"}, "in\n");
  EXPECT_EQ(missing_input.screen, kesu_banner + "       opening file - nothere\r\n Input file:  " +
                                      kesu_summary("in", "second.k", 3, 5));
  EXPECT_EQ(read("second.k").substr(0, 16), "xkesu Begin in\r\n");

  Outcome no_directory = kesu({"in", "no/such/dir"}, "third.k\n");
  EXPECT_EQ(no_directory.screen, kesu_banner +
                                     "       opening file - no/such/dir\r\n Output file: " +
                                     kesu_summary("in", "third.k", 3, 5));

  // A name typed after a failure gets the overwrite question too.
  write("old", "keep me");
  Outcome typed_existing = kesu({"in", "no/such/dir"}, "old\nn\nfourth.k\n");
  EXPECT_EQ(typed_existing.screen, kesu_banner + "       opening file - no/such/dir\r\n Output file: " +
                                       "\r\n Target file name exists! Overwrite (Y/N) ? " +
                                       " Enter new output filename : " +
                                       kesu_summary("in", "fourth.k", 3, 5));
  EXPECT_EQ(read("old"), "keep me");
}

TEST_F(Programs, KesuReplacesAnExistingFileOnlyAfterYes) {
  write("in", "ABC");
  const std::string question = "\r\n Target file name exists! Overwrite (Y/N) ? ";
  struct Case {
    std::string keyboard;
    std::string screen_after_question;
    std::string written;
  };
  const Case cases[] = {
      {"y\n", kesu_summary("in", "old", 3, 5), "old"},
      {"Yes please\n", kesu_summary("in", "old", 3, 5), "old"},
      {"n\nnew\n", " Enter new output filename : " + kesu_summary("in", "new", 3, 5), "new"},
      {"\nnew\n", " Enter new output filename : " + kesu_summary("in", "new", 3, 5), "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyboard);
    write("old", "keep me");
    std::filesystem::remove(work() / "new");
    Outcome result = kesu({"in", "old"}, c.keyboard);
    EXPECT_EQ(result.screen, kesu_banner + question + c.screen_after_question);
    EXPECT_EQ(read(c.written).substr(0, 16), "xkesu Begin in\r\n");
    if (c.written != "old") {
      EXPECT_EQ(read("old"), "keep me");
    }
  }
}

TEST_F(Programs, NeitherProgramReplacesItsOwnInput) {
  write("in", "ABC");
  Outcome encoded = kesu({"in", "in"}, "y\nout\n");
  EXPECT_EQ(read("in"), "ABC");
  EXPECT_NE(encoded.screen.find("       opening file - in\r\n Output file: "), std::string::npos) << encoded.screen;
  EXPECT_EQ(read("out").substr(0, 16), "xkesu Begin in\r\n");

  write("SELF", "xkesu Begin SELF\r\n5sdp=\r\nxkesu End N 3 3 E 40 S ca R 396\r\n\n");
  const std::string text = read("SELF");
  Outcome decoded = usek({"SELF"}, "y\n");
  EXPECT_EQ(read("SELF"), text);
  EXPECT_NE(decoded.screen.find("File OPEN ERROR - [SELF]"), std::string::npos) << decoded.screen;
}

TEST_F(Programs, KesuEndsWhenTheKeyboardInputEnds) {
  write("in", "ABC");
  write("old", "keep me");
  struct Case {
    std::vector<std::string> arguments;
    std::string keyboard;
    std::string screen;
  };
  const std::string question = "\r\n Target file name exists! Overwrite (Y/N) ? ";
  const Case cases[] = {
      {{"nothere", "out"}, "", "       opening file - nothere\r\n Input file:  \r\n"},
      {{"in"}, "", "       opening file - \r\n Output file: \r\n"},
      {{"in", "old"}, "", question + "\r\n"},
      {{"in", "old"}, "n\n", question + " Enter new output filename : \r\n"},
      {{"in", "old"}, "n\nold\n", question + " Enter new output filename : " + question + "\r\n"},
  };
  for (const auto& c : cases) {
    Outcome result = kesu(c.arguments, c.keyboard);
    EXPECT_EQ(result.screen, kesu_banner + c.screen);
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"in", "old"}));
  EXPECT_EQ(read("old"), "keep me");
}

TEST_F(Programs, KesuReportsAFullDisk) {
  write("in", "ABC");
  Outcome result = kesu({"in", "/dev/full"}, "y\n");
  EXPECT_EQ(result.screen,
            kesu_banner + "\r\n Target file name exists! Overwrite (Y/N) ? " +
                " encoding file: in ===> /dev/full\r\n *** Error writing file - /dev/full\r\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(Programs, KesuTakesLongNamesWhole) {
  const std::string in = std::string(40, 'i') + ".bin";
  const std::string out = std::string(40, 'o') + ".txt";
  write(in, "ABC");
  EXPECT_EQ(kesu({in, out}).screen, kesu_banner + kesu_summary(in, out, 3, 5));
  EXPECT_EQ(read(out).substr(0, 12 + in.size()), "xkesu Begin " + in);
}

TEST_F(Programs, UsekWithoutArgumentShowsUsage) {
  Outcome result = usek({});
  EXPECT_EQ(result.screen, usek_banner + "Usage: usek infile \r\n");
  EXPECT_EQ(result.status, 2);
}

const std::string abc_decoded =
    "\r\n Header found ===> File: [ABC.TXT]  ===> Decoding  ===> *** EOF ***\r\n"
    " Checking trailer now    \r\nFile checksum is good.\r\n";

TEST_F(Programs, UsekWorkedExample) {
  write("abc.k", abc_text);
  Outcome result = usek({"abc.k"});
  EXPECT_EQ(result.screen, usek_banner + abc_decoded);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read("ABC.TXT"), std::string("ABC\0", 4));
}

TEST_F(Programs, UsekSkipsLinesBeforeTheHeader) {
  write("mail", "From: a@b\r\nSubject: ABC\r\n\r\n xkesu Begin wrong\r\n" + abc_text);
  EXPECT_EQ(usek({"mail"}).screen, usek_banner + abc_decoded);
  EXPECT_EQ(read("ABC.TXT"), std::string("ABC\0", 4));
}

TEST_F(Programs, UsekWritesOnlyTheLastComponentOfTheHeaderName) {
  struct Case {
    std::string header_name;
    std::string written;
  };
  const Case cases[] = {{"../../x/evil.bin", "evil.bin"},
                        {"/etc/passwd", "passwd"},
                        {"C:\\DOS\\F.BIN", "F.BIN"},
                        {"B:G.BIN", "G.BIN"},
                        {std::string(100, 'n'), std::string(100, 'n')}};
  for (const auto& c : cases) {
    write("in",
          "xkesu Begin " + c.header_name + "\r\n5sdp=\r\nxkesu End N 3 3 E 40 S ca R 396\r\n\n");
    Outcome result = usek({"in"});
    EXPECT_NE(
        result.screen.find("\r\n Header found ===> File: [" + c.written + "]  ===> Decoding "),
        std::string::npos);
    EXPECT_NE(result.screen.find(good), std::string::npos);
    EXPECT_EQ(read(c.written), std::string("ABC\0", 4));
    std::filesystem::remove(work() / c.written);
    EXPECT_EQ(files(), std::vector<std::string>{"in"});
  }
}

TEST_F(Programs, UsekAsksForTheNameWhenTheHeaderHasNoUsableOne) {
  std::filesystem::create_directory(work() / "sub");
  for (std::string header : {"xkesu Begin", "xkesu Begin   ", "xkesu Begin dir/", "xkesu Begin .",
                             "xkesu Begin ..", "xkesu Begin a/.."}) {
    SCOPED_TRACE(header);
    write("in", header + "\r\n5sdp=\r\nxkesu End N 3 3 E 40 S ca R 396\r\n\n");
    // A typed name is the user's own and is taken as it stands.
    Outcome result = usek({"in"}, "sub/typed name\n");
    EXPECT_EQ(
        result.screen,
        usek_banner +
            "\r\n Possible OLD header - Enter output file:   ===> Decoding  ===> *** EOF ***\r\n"
            " Checking trailer now    \r\nFile checksum is good.\r\n");
    EXPECT_EQ(read("sub/typed name"), std::string("ABC\0", 4));
    std::filesystem::remove(work() / "sub/typed name");
  }
}

TEST_F(Programs, UsekReplacesAnExistingFileOnlyAfterYes) {
  write("abc.k", abc_text);
  const std::string found = "\r\n Header found ===> File: [ABC.TXT] ";
  const std::string question = "\r\n Target file name exists! Overwrite (Y/N) ? ";
  const std::string decoding =
      " ===> Decoding  ===> *** EOF ***\r\n Checking trailer now    \r\nFile checksum is good.\r\n";

  write("ABC.TXT", "keep me");
  EXPECT_EQ(usek({"abc.k"}, "N\nother\n").screen,
            usek_banner + found + question + " Enter new output filename : " + decoding);
  EXPECT_EQ(read("ABC.TXT"), "keep me");
  EXPECT_EQ(read("other"), std::string("ABC\0", 4));

  EXPECT_EQ(usek({"abc.k"}, "y\n").screen, usek_banner + found + question + decoding);
  EXPECT_EQ(read("ABC.TXT"), std::string("ABC\0", 4));
}

TEST_F(Programs, UsekEndsWhenTheKeyboardInputEnds) {
  write("abc.k", abc_text);
  write("ABC.TXT", "keep me");
  write("old", "xkesu Begin\r\n");
  const std::string question = "\r\n Target file name exists! Overwrite (Y/N) ? ";
  struct Case {
    std::string input;
    std::string keyboard;
    std::string screen;
  };
  const Case cases[] = {
      {"nothere", "", "\r\n Error opening file - nothere\r\n Input file:  \r\n"},
      {"abc.k", "", "\r\n Header found ===> File: [ABC.TXT] " + question + "\r\n"},
      {"abc.k", "n\n",
       "\r\n Header found ===> File: [ABC.TXT] " + question + " Enter new output filename : \r\n"},
      {"old", "", "\r\n Possible OLD header - Enter output file:  \r\n"},
  };
  for (const auto& c : cases) {
    Outcome result = usek({c.input}, c.keyboard);
    EXPECT_EQ(result.screen, usek_banner + c.screen);
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"ABC.TXT", "abc.k", "old"}));
  EXPECT_EQ(read("ABC.TXT"), "keep me");
}

TEST_F(Programs, UsekAsksAgainForAnInputThatCannotBeOpened) {
  write("abc.k", abc_text);
  Outcome result = usek({"nothere"}, "abc.k\n");
  EXPECT_EQ(result.screen,
            usek_banner + "\r\n Error opening file - nothere\r\n Input file:  " + abc_decoded);
}

TEST_F(Programs, UsekWithoutHeader) {
  write("in", "no header here\r\n xkesu Begin a\r\n");
  Outcome result = usek({"in"});
  EXPECT_EQ(result.screen, usek_banner + "\r\n\a *** EOF in header scan.\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(files(), std::vector<std::string>{"in"});
}

TEST_F(Programs, UsekCannotCreateTheOutput) {
  write("in", "xkesu Begin\r\nz");
  Outcome result = usek({"in"}, "no/such/dir\n");
  EXPECT_EQ(result.screen,
            usek_banner +
                "\r\n Possible OLD header - Enter output file:   ===> Decoding  File OPEN ERROR - "
                "[no/such/dir] - Disk full ???\r\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(Programs, UsekReportsAFullDisk) {
  write("in", "xkesu Begin\r\nz");
  Outcome result = usek({"in"}, "/dev/full\ny\n");
  EXPECT_EQ(result.screen, usek_banner +
                               "\r\n Possible OLD header - Enter output file:  "
                               "\r\n Target file name exists! Overwrite (Y/N) ?  ===> Decoding "
                               "\r\n *** Error writing file - /dev/full\r\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(Programs, UsekRefusals) {
  const std::string checking = " ===> *** EOF ***\r\n Checking trailer now";
  struct Case {
    std::string body_and_trailer;
    std::string screen_after_decoding;
    std::string written;
  };
  const Case cases[] = {
      {"5sdp=!!z!!!\r\n", "z not on word boundary in decode.\r\n", std::string("ABC\0", 4)},
      {"5sdp= 5sdp=\r\n", "Input character out of range in decode.(20)\r\n",
       std::string("ABC\0", 4)},
      {"5sd\tp=\r\n", "Input character out of range in decode.(09)\r\n", ""},
      {"v\r\n", "Input character out of range in decode.(76)\r\n", ""},
      {"w\r\n", "Input character out of range in decode.(77)\r\n", ""},
      {"y\r\n", "Input character out of range in decode.(79)\r\n", ""},
      {"5sdp=\r\nxkesu End N 3 3 E 40 S ca R 397\r\n\n",
       checking + "\r\n *** Byte count or checksum does not match - file check FAILED.\r\n",
       std::string("ABC\0", 4)},
      {"5sdp=\r\nxkesu End N 3 4 E 40 S ca R 396\r\n\n",
       checking + "\r\n *** Byte count or checksum does not match - file check FAILED.\r\n",
       std::string("ABC\0", 4)},
      {"5sdp=5s", checking + "\r\n *** Trailer missing or unreadable - file check FAILED.\r\n",
       std::string("ABC\0", 4)},
      {"5sdp=\r\nxkesu End N 3 3 E 40\r\n",
       checking + "\r\n *** Trailer missing or unreadable - file check FAILED.\r\n",
       std::string("ABC\0", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body_and_trailer);
    write("in", "xkesu Begin out\r\n" + c.body_and_trailer);
    std::filesystem::remove(work() / "out");
    Outcome result = usek({"in"});
    EXPECT_EQ(result.screen, usek_banner + "\r\n Header found ===> File: [out]  ===> Decoding " +
                                 c.screen_after_decoding);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.screen.find(good), std::string::npos);
    EXPECT_EQ(read("out"), c.written);
  }
}

TEST_F(Programs, RoundTripThroughBothPrograms) {
  std::string file;
  // Larger than one read block of the programs, so that groups straddle blocks.
  for (int i = 0; i < 300003; ++i) file.push_back(static_cast<char>((i * 2654435761u) >> 13));
  file.replace(500, 64, 64, '\0');
  write("data.bin", file);
  for (std::string line_length : {"4", "78", "251"}) {
    SCOPED_TRACE(line_length);
    std::filesystem::remove(work() / "data.k");
    ASSERT_EQ(kesu({"-l", line_length, "data.bin", "data.k"}).status, 0);
    std::filesystem::remove(work() / "data.bin");
    Outcome result = usek({"data.k"});
    EXPECT_NE(result.screen.find(good), std::string::npos);
    EXPECT_EQ(read("data.bin"), file + std::string(1, '\0'));
    write("data.bin", file);
  }
}

}  // namespace
