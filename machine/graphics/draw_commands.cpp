#include "machine/graphics/draw_commands.h"

#include "machine/graphics/raster.h"

namespace torv {

namespace {

class ScreenSink : public MoveSink {
 public:
  explicit ScreenSink(VideoMemory& vm) : vm_(vm) {}
  void move(int from_x, int from_y, int to_x, int to_y, bool draw, uint8_t colour) override {
    if (draw) draw_line(vm_, from_x, from_y, to_x, to_y, colour);
  }

 private:
  VideoMemory& vm_;
};

}  // namespace

std::optional<DrawError> draw_commands(VideoMemory& vm, DrawState& state, std::string_view s,
                                       const StringTable* table) {
  ScreenSink sink(vm);
  return interpret_commands(state, s, sink, table);
}

}  // namespace torv
