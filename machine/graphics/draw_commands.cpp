/*
 * Feeds a command string to the interpreter through a sink that draws each move as it is reported,
 * so nothing here takes back lines drawn before an error returns.
 */
#include "machine/graphics/draw_commands.h"

#include "machine/graphics/raster.h"

namespace torv {

namespace {

class ScreenSink : public MoveSink {
 public:
  ScreenSink(VideoMemory& vm, MoveSink* watcher) : vm_(vm), watcher_(watcher) {}
  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) override {
    if (draw) draw_line(vm_, from_x, from_y, to_x, to_y, colour);
    // Outside the draw test, so moves that leave no line are reported too.
    if (watcher_) watcher_->move(from_x, from_y, to_x, to_y, draw, colour);
  }

 private:
  VideoMemory& vm_;
  // Not owned; null when nobody watches.
  MoveSink* watcher_;
};

}  // namespace

std::optional<DrawError> draw_commands(VideoMemory& vm, DrawState& state, std::string_view s,
                                       const StringTable* table, MoveSink* watcher) {
  ScreenSink sink(vm, watcher);
  return interpret_commands(state, s, sink, table);
}

}  // namespace torv
