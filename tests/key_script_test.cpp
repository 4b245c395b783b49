// Key scripts of the headless front end: tokens, characters, the idle read
// between keys, and the errors reported before anything starts.

#include <gtest/gtest.h>

#include "services/emulated_pc.h"
#include "services/headless/key_script.h"
#include "services/headless/script_host.h"

namespace torv::test {
namespace {

std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyScript, TokensAndCharacters) {
  const auto steps = parse_key_script(
      "a{ENTER}\n{esc}{BS}{TAB}{F1}{F10}{UP}{DOWN}{LEFT}{RIGHT}{HOME}{END}{PGUP}{PGDN}"
      "{ALT0}{ALT1}{ALT3}{KEY 84}{CHR 0}{CHR 133}{LBRACE}é\r\n");
  const std::vector<std::string> keys = {
      "a", "\r", "\x1b", "\b", "\t", ext(59), ext(68), ext(72), ext(80), ext(75), ext(77),
      ext(71), ext(79), ext(73), ext(81), ext(129), ext(120), ext(122), ext(84),
      std::string(1, '\0'), "\x85", "{", "\x82"};
  ASSERT_EQ(steps.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(steps[i].key, keys[i]) << i;
}

TEST(KeyScript, DevicesAndDumps) {
  const auto steps = parse_key_script("{JOY 10 190}{PEN 319 199}{DUMP shot-1}");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].type, ScriptStep::Type::joystick);
  EXPECT_EQ(steps[0].y, 190);
  EXPECT_EQ(steps[1].type, ScriptStep::Type::pen);
  EXPECT_EQ(steps[1].x, 319);
  EXPECT_EQ(steps[2].name, "shot-1");
}

TEST(KeyScript, ErrorsNameTheirPosition) {
  struct Case { const char* script; const char* position; };
  const std::vector<Case> cases = {
      {"ab{NOPE}", "line 1, column 3"},
      {"a\nb{F11}", "line 2, column 2"},
      {"{KEY}", "line 1, column 1"},
      {"{CHR 256}", "line 1, column 1"},
      {"{JOY 1}", "line 1, column 1"},
      {"{DUMP ../x}", "line 1, column 1"},
      {"{DUMP}", "line 1, column 1"},
      {"{ENTER x}", "line 1, column 1"},
      {"abc{ENTER", "line 1, column 4"},
      {"\xe2\x82\xac", "line 1, column 1"},  // the euro sign has no code
  };
  for (const Case& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << c.script << " was accepted";
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.position), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptHost, KeyboardIsIdleOnceBetweenKeysAndThenRunsOut) {
  ScriptHost host(parse_key_script("ab"), ".");
  EmulatedPc pc(MachineSetup{}, host);
  EXPECT_EQ(pc.read_key(), "a");
  EXPECT_EQ(pc.read_key(), "");
  EXPECT_EQ(pc.read_key(), "b");
  EXPECT_EQ(pc.read_key(), "");
  EXPECT_THROW(pc.read_key(), KeysExhausted);
}

}  // namespace
}  // namespace torv::test
