#pragma once
// The command language drawn on the colour adapter's screen memory: every
// drawing move of the interpreter becomes a line clipped to the screen.

#include <optional>
#include <string_view>

#include "lang/command_interpreter.h"
#include "machine/screen/video_memory.h"

namespace torv {

// Every move also goes to watcher, when one is given, after it is drawn.
std::optional<DrawError> draw_commands(VideoMemory& vm, DrawState& state, std::string_view s,
                                       const StringTable* table = nullptr, MoveSink* watcher = nullptr);

}  // namespace torv
