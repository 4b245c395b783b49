#pragma once
// The drawing command language: one-letter commands with decimal arguments
// that move a pen from a current point (U D L R E F G H n, M x,y, the B and N
// prefixes, C colour, S scale, A angle, X sub-string call). The interpreter
// state persists from one string to the next, as the adapter's own drawing
// statement does.
//
// interpret_commands() turns a string into pen moves for any MoveSink; the
// screen drawer and the plotter translation are two such sinks, and tests
// use a recording sink to follow the pen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torv {

// The largest scale an S command takes (quarter units), and so the largest
// an object can be drawn and stored at.
inline constexpr int max_draw_scale = 255;

struct DrawState {
  int x = 0, y = 0;        // current point, pixels; may lie off the screen
  int scale = 0;           // 0 = unset (moves not scaled), else 1-255
  int angle = 0;           // 0-3
  uint8_t colour = 3;      // 0-3
  bool pen_up = false;     // B prefix pending
  bool return_after = false;  // N prefix pending
};

// Strings that an X command can call: X, the type byte 3 and a 16-bit
// little-endian index into this table.
using StringTable = std::vector<std::string>;
// The three bytes that follow X to call entry index: "X" + string_reference(i).
std::string string_reference(uint16_t index);

struct DrawError {
  size_t offset;     // position in the string where interpretation stopped
  std::string what;  // for example "unknown command 'Q'"
};

class MoveSink {
 public:
  virtual ~MoveSink() = default;
  // One move from the current point to the target; draw is false for a
  // pen-up move. A zero-length drawing move plots one point. After an N move
  // the next move starts from where the N move did, so a sink that follows a
  // real pen compares from with where its pen is.
  virtual void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) = 0;
};

// Interprets s; a malformed command stops this string (the moves before it
// have been made) and is returned, so the caller can report it once and go
// on with its next string.
std::optional<DrawError> interpret_commands(DrawState& state, std::string_view s, MoveSink& sink,
                                            const StringTable* table = nullptr);

}  // namespace torv
