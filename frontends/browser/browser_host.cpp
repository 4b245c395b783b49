#include "frontends/browser/browser_host.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontends/window/sharp_scale.h"
#include "machine/screen/display_frame.h"

namespace torv {

namespace {

constexpr int wait_ms = 25;   // longest sleep while nothing comes
constexpr int blink_ms = 270;  // half a period of the cursor blink, as in the window

}  // namespace

BrowserHost::BrowserHost(const std::filesystem::path& dump_dir) : script_({}, dump_dir) {}

// The page keeps a queue of texts (Module.torvInput); each is parsed on its
// own, so that a bad one is refused alone, with the reason.
void BrowserHost::take_input() {
  for (;;) {
    const int length = EM_ASM_INT({
      const q = Module.torvInput;
      return q && q.length ? lengthBytesUTF8(q[0]) + 1 : 0;
    });
    if (length == 0) return;
    std::vector<char> text(static_cast<size_t>(length), 0);
    EM_ASM({ stringToUTF8(Module.torvInput.shift(), $0, $1); }, text.data(), length);
    try {
      script_.append(parse_key_script(text.data()));
      EM_ASM({ Module.torvTaken(""); });
    } catch (const ScriptError& e) {
      EM_ASM({ Module.torvTaken(UTF8ToString($0)); }, e.what());
    }
    waiting_ = false;
  }
}

void BrowserHost::show(const EmulatedPc& pc) {
  const int width = EM_ASM_INT({ return Module.torvCanvasSize()[0]; });
  const int height = EM_ASM_INT({ return Module.torvCanvasSize()[1]; });
  const bool blink_on = (int64_t(emscripten_get_now()) / blink_ms) % 2 == 0;
  const bool changed = pc.frame_version() != shown_version_ || width != shown_width_ || height != shown_height_;
  const bool blinked = blink_on != shown_blink_ && (characters_blink(pc) || cursor_mark(pc));
  if (!changed && !blinked) return;
  shown_version_ = pc.frame_version();
  shown_blink_ = blink_on;
  shown_width_ = width;
  shown_height_ = height;
  Frame f = render_displays(pc, blink_on);
  if (const auto mark = cursor_mark(pc); mark && blink_on)
    for (int y = mark->y; y < std::min(mark->y + mark->height, f.height); ++y)
      for (int x = mark->x; x < std::min(mark->x + mark->width, f.width); ++x) f.pixels[size_t(y) * f.width + x] = mark->rgb;
  // Each display at 4:3, as large as the canvas allows.
  const int displays = f.width / Frame::display_width;
  int dw = width, dh = int(width * 3.0 / (4.0 * displays) + 0.5);
  if (dh > height) {
    dh = height;
    dw = int(height * 4.0 * displays / 3.0 + 0.5);
  }
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  const std::vector<uint32_t> shown = sharp_scale(f.pixels, f.width, f.height, dw, dh);
  std::vector<uint8_t> rgba(shown.size() * 4);
  for (size_t i = 0; i < shown.size(); ++i) {
    rgba[i * 4] = uint8_t(shown[i] >> 16);
    rgba[i * 4 + 1] = uint8_t(shown[i] >> 8);
    rgba[i * 4 + 2] = uint8_t(shown[i]);
    rgba[i * 4 + 3] = 255;
  }
  EM_ASM({ Module.torvShow($0, $1, $2, $3); }, rgba.data(), dw, dh, displays);
}

void BrowserHost::poll(EmulatedPc& pc) {
  take_input();
  if (script_.take_step(pc)) {
    show(pc);
    return;
  }
  if (!waiting_) {
    waiting_ = true;
    // Everything the program wrote before it waits is kept, even if the tab
    // is closed now.
    EM_ASM({ Module.torvWaiting(); });
  }
  show(pc);
  emscripten_sleep(wait_ms);
}

std::chrono::milliseconds BrowserHost::now() {
  return std::chrono::milliseconds(int64_t(emscripten_get_now()));
}

// The page goes on living while the program sleeps; what is typed
// meanwhile is kept for the polls after.
void BrowserHost::sleep(EmulatedPc& pc, std::chrono::milliseconds duration) {
  const auto until = now() + duration;
  for (;;) {
    show(pc);
    const auto left = until - now();
    if (left.count() <= 0) return;
    emscripten_sleep(unsigned(std::min<int64_t>(left.count(), wait_ms)));
  }
}

void BrowserHost::sound_beep() { EM_ASM({ Module.torvBeep(); }); }

}  // namespace torv
