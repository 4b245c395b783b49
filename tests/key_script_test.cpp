// Key scripts of the headless front end: tokens, characters, the idle read
// between keys, device steps that each take a poll, hooks, the clock that
// only sleeps move, and the errors reported before anything starts.

#include <gtest/gtest.h>

#include "frontends/headless/key_script.h"
#include "frontends/headless/script_host.h"
#include "machine/emulated_pc.h"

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
  struct Case { std::string script; const char* position; };
  const std::vector<Case> cases = {
      {"ab{NOPE}", "line 1, column 3"},
      {"a\nb{F11}", "line 2, column 2"},
      {"{KEY}", "line 1, column 1"},
      {"{CHR 256}", "line 1, column 1"},
      {"{JOY 1}", "line 1, column 1"},
      {"x{JOY 300 1}", "line 1, column 2"},
      {"{DUMP ../x}", "line 1, column 1"},
      {"{DUMP}", "line 1, column 1"},
      {"{DUMP ..}", "line 1, column 1"},
      {std::string("{DUMP a\0b}", 10), "line 1, column 1"},  // a name the host cannot make
      {"{DUMP a\\b}", "line 1, column 1"},
      {"{IDLE}", "line 1, column 1"},
      {"{IDLE -1}", "line 1, column 1"},
      {"{HOOK}", "line 1, column 1"},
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
  EXPECT_EQ(pc.devices().keyboard.read_key(), "a");
  EXPECT_EQ(pc.devices().keyboard.read_key(), "");
  EXPECT_EQ(pc.devices().keyboard.read_key(), "b");
  EXPECT_EQ(pc.devices().keyboard.read_key(), "");
  EXPECT_THROW(pc.devices().keyboard.read_key(), KeysExhausted);
}

// What the program sees at each read: the key, the joystick and whether the
// pen was pressed since the last read.
struct Read {
  std::string key;
  int stick_x;
  bool pen;
  bool operator==(const Read&) const = default;
};

std::vector<Read> reads(const std::string& script, int count) {
  ScriptHost host(parse_key_script(script), ".");
  EmulatedPc pc(MachineSetup{}, host);
  pc.devices().pointing.pen_enable();
  std::vector<Read> seen;
  for (int i = 0; i < count; ++i) {
    std::string key = pc.devices().keyboard.read_key();
    seen.push_back({key, pc.devices().pointing.joystick_axis(0), pc.devices().pointing.pen_read(0) != 0});
  }
  return seen;
}

TEST(ScriptHost, EachDeviceStepIsAPollOfItsOwn) {
  // The pen is pressed on a read of its own, before the key after it.
  EXPECT_EQ(reads("{PEN 10 20}D", 3), (std::vector<Read>{{"", 100, true}, {"D", 100, false}, {"", 100, false}}));
  // The joystick stays where it was put; IDLE gives polls with no key.
  EXPECT_EQ(reads("a{JOY 150 90}{IDLE 2}{JOY 100 100}b", 7),
            (std::vector<Read>{{"a", 100, false}, {"", 100, false}, {"", 150, false}, {"", 150, false},
                               {"", 150, false}, {"", 100, false}, {"b", 100, false}}));
  EXPECT_EQ(reads("{IDLE 0}a", 1), (std::vector<Read>{{"a", 100, false}}));
}

TEST(ScriptHost, HooksActBetweenTwoStepsInTheirOrder) {
  ScriptHost host(parse_key_script("a{HOOK first}b{HOOK second}{HOOK first}"), ".");
  EmulatedPc pc(MachineSetup{}, host);
  std::vector<std::string> calls;
  host.attach("first", [&](EmulatedPc&) { calls.push_back("first"); });
  host.attach("second", [&](EmulatedPc& p) { calls.push_back("second"); p.press_pen(1, 2); });
  EXPECT_EQ(pc.devices().keyboard.read_key(), "a");
  EXPECT_EQ(pc.devices().keyboard.read_key(), "");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(pc.devices().keyboard.read_key(), "b");
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(pc.devices().keyboard.read_key(), "");
  EXPECT_THROW(pc.devices().keyboard.read_key(), KeysExhausted);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));

  ScriptHost bare(parse_key_script("{HOOK nobody}a"), ".");
  EmulatedPc other(MachineSetup{}, bare);
  EXPECT_THROW(other.devices().keyboard.read_key(), std::runtime_error);
}

TEST(ScriptHost, SleepsPassAtOnceAndMoveTheClockExactly) {
  ScriptHost host(parse_key_script("a"), ".");
  EmulatedPc pc(MachineSetup{}, host);
  const auto start = std::chrono::steady_clock::now();
  const auto t0 = pc.devices().clock.now();
  pc.devices().clock.sleep(std::chrono::hours(1));
  pc.devices().clock.sleep(std::chrono::milliseconds(7));
  pc.devices().clock.sleep(std::chrono::milliseconds(-5));
  EXPECT_EQ(pc.devices().clock.now() - t0, std::chrono::milliseconds(3600007));
  // Reading keys takes no time, and a sleep takes no script step.
  EXPECT_EQ(pc.devices().keyboard.read_key(), "a");
  EXPECT_EQ(pc.devices().clock.now() - t0, std::chrono::milliseconds(3600007));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace torv::test
