// The drawing command language: pen moves recorded from strings, malformed
// strings, sub-string calls, and the pixels the screen drawer puts down.

#include "lang/command_interpreter.h"

#include "machine/graphics/draw_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torv {
namespace {

struct Move {
  int from_x, from_y, to_x, to_y;
  bool draw;
  int colour;
  bool operator==(const Move&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Move& m) {
  return os << (m.draw ? "draw " : "skip ") << m.from_x << "," << m.from_y << " -> " << m.to_x
            << "," << m.to_y << " colour " << m.colour;
}

class Recorder : public MoveSink {
 public:
  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) override {
    moves.push_back({from_x, from_y, to_x, to_y, draw, colour});
  }
  std::vector<Move> moves;
};

// Every case starts with the pen at (50, 50), colour 3, no scale.
DrawState at_50_50() {
  DrawState state;
  state.x = 50;
  state.y = 50;
  return state;
}

struct MoveCase {
  const char* commands;
  std::vector<Move> moves;
  int end_x, end_y;
};

TEST(CommandInterpreter, MovesAndPrefixes) {
  const MoveCase cases[] = {
      {"BM 100, 60", {{50, 50, 100, 60, false, 3}}, 100, 60},
      {"bm100;,60", {{50, 50, 100, 60, false, 3}}, 100, 60},
      {"R1 2", {{50, 50, 62, 50, true, 3}}, 62, 50},
      {"R", {{50, 50, 51, 50, true, 3}}, 51, 50},
      {"R-3", {{50, 50, 47, 50, true, 3}}, 47, 50},
      {"R--3", {{50, 50, 53, 50, true, 3}}, 53, 50},
      {"r+ -3", {{50, 50, 47, 50, true, 3}}, 47, 50},
      {"U2D3L4",
       {{50, 50, 50, 48, true, 3}, {50, 48, 50, 51, true, 3}, {50, 51, 46, 51, true, 3}},
       46,
       51},
      {"E2F3G4H5",
       {{50, 50, 52, 48, true, 3},
        {52, 48, 55, 51, true, 3},
        {55, 51, 51, 55, true, 3},
        {51, 55, 46, 50, true, 3}},
       46,
       50},
      {"M+12,5", {{50, 50, 62, 55, true, 3}}, 62, 55},
      {"M -3 , -7", {{50, 50, 47, 43, true, 3}}, 47, 43},
      {"M3,2", {{50, 50, 3, 2, true, 3}}, 3, 2},
      {"NR10", {{50, 50, 60, 50, true, 3}}, 50, 50},
      {"BR5R5", {{50, 50, 55, 50, false, 3}, {55, 50, 60, 50, true, 3}}, 60, 50},
      {"BC2R5", {{50, 50, 55, 50, false, 2}}, 55, 50},
      {"R0", {{50, 50, 50, 50, true, 3}}, 50, 50},
      {"C 2R 30D 20L 30U 20",
       {{50, 50, 80, 50, true, 2},
        {80, 50, 80, 70, true, 2},
        {80, 70, 50, 70, true, 2},
        {50, 70, 50, 50, true, 2}},
       50,
       50},
      {"S8M+3,-2", {{50, 50, 56, 46, true, 3}}, 56, 46},
      {"S8M3,2", {{50, 50, 3, 2, true, 3}}, 3, 2},
      {"S6R 3", {{50, 50, 54, 50, true, 3}}, 54, 50},
      {"S6L3", {{50, 50, 46, 50, true, 3}}, 46, 50},
      {"S255R99999", {{50, 50, 50 + 99999 * 255 / 4, 50, true, 3}}, 50 + 99999 * 255 / 4, 50},
      {"A2R5U2", {{50, 50, 45, 50, true, 3}, {45, 50, 45, 52, true, 3}}, 45, 52},
      {"A1R6", {{50, 50, 50, 45, true, 3}}, 50, 45},
      {"A1U5", {{50, 50, 44, 50, true, 3}}, 44, 50},
      {"A3R6", {{50, 50, 50, 55, true, 3}}, 50, 55},
      {"A1M3,2", {{50, 50, 3, 2, true, 3}}, 3, 2},
  };
  for (const auto& c : cases) {
    DrawState state = at_50_50();
    Recorder sink;
    EXPECT_EQ(interpret_commands(state, c.commands, sink), std::nullopt) << c.commands;
    EXPECT_EQ(sink.moves, c.moves) << c.commands;
    EXPECT_EQ(state.x, c.end_x) << c.commands;
    EXPECT_EQ(state.y, c.end_y) << c.commands;
    EXPECT_FALSE(state.pen_up || state.return_after) << c.commands;
  }
}

TEST(CommandInterpreter, StatePersistsFromStringToString) {
  DrawState state = at_50_50();
  Recorder sink;
  for (const char* s : {"BM 100, 60C 2S 8", "R5", "B", "R1"})
    EXPECT_EQ(interpret_commands(state, s, sink), std::nullopt);
  EXPECT_EQ(state.colour, 2);
  EXPECT_EQ(state.scale, 8);
  EXPECT_EQ(sink.moves, (std::vector<Move>{{50, 50, 100, 60, false, 3},
                                           {100, 60, 110, 60, true, 2},
                                           {110, 60, 112, 60, false, 2}}));
}

struct ErrorCase {
  const char* commands;
  size_t offset;
  const char* mentions;
};

TEST(CommandInterpreter, MalformedStringsStopWithAnError) {
  const ErrorCase cases[] = {
      {"Q", 0, "unknown command 'Q'"},
      {"R5 ?", 3, "unknown command '?'"},
      {"R5\x01", 2, "0x01"},
      {"R123456", 6, "more than 5 digits"},
      {"R12 3 45 6", 9, "more than 5 digits"},
      {"C", 1, "C needs a number"},
      {"C 4", 2, "0-3"},
      {"C-1", 1, "0-3"},
      {"S0", 1, "1-255"},
      {"S256", 1, "1-255"},
      {"A4", 1, "0-3"},
      {"M3", 2, "','"},
      {"M3,", 3, "M needs a number"},
      {"M,5", 1, "M needs a number"},
      {"R-", 2, "digits expected"},
      {"R=abc", 1, "variable"},
      {"X", 1, "reference"},
      {"XR", 1, "reference"},
      {"X\x03\x01", 3, "cut short"},
  };
  for (const auto& c : cases) {
    DrawState state = at_50_50();
    Recorder sink;
    const auto error = interpret_commands(state, c.commands, sink);
    ASSERT_TRUE(error.has_value()) << c.commands;
    EXPECT_EQ(error->offset, c.offset) << c.commands << ": " << error->what;
    EXPECT_NE(error->what.find(c.mentions), std::string::npos) << c.commands << ": " << error->what;
    EXPECT_EQ(state.colour, 3) << c.commands;
    EXPECT_EQ(state.scale, 0) << c.commands;
    EXPECT_EQ(state.angle, 0) << c.commands;
  }
}

TEST(CommandInterpreter, MovesBeforeAnErrorStand) {
  DrawState state = at_50_50();
  Recorder sink;
  ASSERT_TRUE(interpret_commands(state, "R5D5QR5", sink).has_value());
  EXPECT_EQ(sink.moves.size(), 2u);
  EXPECT_EQ(state.x, 55);
  EXPECT_EQ(state.y, 55);
}

// The X command calling entry index of the string table.
std::string x_call(uint16_t index) { return std::string(1, 'X').append(string_reference(index)); }

TEST(CommandInterpreter, SubStringCalls) {
  // Entry 59 is ';' and entry 32 a blank as the index's low byte: the
  // reference bytes are taken as they are, never skipped.
  StringTable table(60);
  table[0] = "R5";
  table[1] = "D2" + x_call(0);
  table[32] = "U1";
  table[59] = "L1";
  const std::string s = x_call(1) + " X " + string_reference(32) + x_call(59);
  DrawState state = at_50_50();
  Recorder sink;
  EXPECT_EQ(interpret_commands(state, s, sink, &table), std::nullopt);
  EXPECT_EQ(sink.moves, (std::vector<Move>{{50, 50, 50, 52, true, 3},
                                           {50, 52, 55, 52, true, 3},
                                           {55, 52, 55, 51, true, 3},
                                           {55, 51, 54, 51, true, 3}}));
}

TEST(CommandInterpreter, BadSubStringCallsAreErrors) {
  // Entry 0 calls itself; 1 calls 2, which is malformed; 3 calls 4 twenty
  // times, 4 calls 5 twenty times and so on: 8420 calls, only 3 deep.
  StringTable table = {"R1" + x_call(0), "R1" + x_call(2), "R1Q"};
  for (uint16_t next = 4; next <= 6; ++next) {
    std::string wide;
    for (int i = 0; i < 20; ++i) wide += x_call(next);
    table.push_back(wide);
  }
  table.push_back("");
  // 8 calls the 250 moves of 7 a thousand times: few calls, much work.
  std::string long_moves, many_calls;
  for (int i = 0; i < 250; ++i) long_moves += "R1";
  for (int i = 0; i < 1000; ++i) many_calls += x_call(7);
  table.push_back(long_moves);
  table.push_back(many_calls);
  struct Call {
    const StringTable* table;
    uint16_t index;
    const char* mentions;
  };
  const Call calls[] = {
      {nullptr, 0, "does not exist"},
      {&table, 9, "does not exist"},
      {&table, 0, "nested"},
      {&table, 1, "in string 2 at offset 2: unknown command 'Q'"},
      {&table, 3, "more than 4096 X calls"},
      {&table, 8, "more than 100000 commands"},
  };
  for (const auto& c : calls) {
    DrawState state = at_50_50();
    Recorder sink;
    const auto error = interpret_commands(state, "R1" + x_call(c.index), sink, c.table);
    ASSERT_TRUE(error.has_value()) << c.index;
    EXPECT_EQ(error->offset, 2u) << error->what;
    EXPECT_NE(error->what.find(c.mentions), std::string::npos) << error->what;
  }
}

int count_lit(const VideoMemory& vm) {
  int n = 0;
  for (int y = 0; y < VideoMemory::height; ++y) {
    for (int x = 0; x < VideoMemory::width; ++x) n += vm.pixel(x, y) != 0;
  }
  return n;
}

TEST(DrawCommands, PixelsOnTheScreen) {
  VideoMemory vm;
  DrawState state;
  EXPECT_EQ(draw_commands(vm, state, "BM 100, 60C 3S 4NR10BD2BR5R5BM 0,0C1R0"), std::nullopt);
  for (int x = 100; x <= 110; ++x) EXPECT_EQ(vm.pixel(x, 60), 3) << x;
  for (int x = 100; x <= 104; ++x) EXPECT_EQ(vm.pixel(x, 62), 0) << x;
  for (int x = 105; x <= 110; ++x) EXPECT_EQ(vm.pixel(x, 62), 3) << x;
  EXPECT_EQ(vm.pixel(0, 0), 1);
  EXPECT_EQ(count_lit(vm), 11 + 6 + 1);
}

TEST(DrawCommands, RectangleOutline) {
  VideoMemory vm;
  DrawState state;
  EXPECT_EQ(draw_commands(vm, state, "BM 10, 20C 2S 4"), std::nullopt);
  EXPECT_EQ(draw_commands(vm, state, "R 30D 20L 30U 20"), std::nullopt);
  EXPECT_EQ(count_lit(vm), 2 * 31 + 2 * 19);
  EXPECT_EQ(vm.pixel(40, 40), 2);
  EXPECT_EQ(vm.pixel(25, 30), 0);
}

TEST(DrawCommands, LinesLeavingTheScreenStopAtTheEdge) {
  VideoMemory vm;
  DrawState state;
  EXPECT_EQ(draw_commands(vm, state, "BM 310, 10R20"), std::nullopt);
  EXPECT_EQ(state.x, 330);
  EXPECT_EQ(count_lit(vm), 10);
  EXPECT_EQ(vm.pixel(319, 10), 3);
  EXPECT_EQ(vm.pixel(0, 11), 0) << "nothing wraps to the next row";

  EXPECT_EQ(draw_commands(vm, state, "BM 0,100BL30000S255R99999"), std::nullopt);
  EXPECT_EQ(vm.pixel(0, 100), 3);
  EXPECT_EQ(vm.pixel(319, 100), 3);
}

}  // namespace
}  // namespace torv
