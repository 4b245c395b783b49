// Command strings as a drawing object carries them: the input's lines are
// the object's strings (and the table its X commands call), its first bytes
// place, scale and fill it; the object is drawn with its fill points, then
// its strings mirrored as the flip rewrites them.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "graph/graph_file.h"
#include "graph/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace torv;
  if (size < 4) return 0;
  fuzz::Machine m("", fuzz::Configure::no);
  Torv& t = *m.t;
  GraphObject& o = t.object;
  o.x = data[0] + 1 - 64;
  o.y = data[1] - 28;
  o.scale = std::max<int>(1, data[2]);
  t.screen.drawing_colour = data[3] & 3;
  // At most one fill point: it may flood the whole screen, and more of
  // them would only repeat that work.
  const int fills = data[3] >> 7;
  std::string_view rest = fuzz::text_of({data + 4, size - 4});
  for (int i = 0; i < fills && rest.size() >= 2; ++i) {
    o.fills.push_back({rest[0] & 3, static_cast<signed char>(rest[0]) >> 2, static_cast<signed char>(rest[1])});
    rest.remove_prefix(2);
  }
  std::vector<std::string> strings;
  for (size_t nl; !rest.empty() && strings.size() < GraphObject::max_strings; rest.remove_prefix(nl + 1)) {
    nl = std::min(rest.find('\n'), rest.size() - 1);
    strings.emplace_back(rest.substr(0, rest[nl] == '\n' ? nl : nl + 1));
  }
  if (strings.empty()) return 0;
  o.last_string = static_cast<int>(strings.size()) - 1;
  std::copy(strings.begin(), strings.end(), o.strings.begin());
  // X calls reach the same strings, as glyphs reach the glyph table.
  t.font.glyph = strings;
  render_object(t.pc.video, t.screen, t.object, t.font.glyph);
  mirror_command_strings(o);
  render_object(t.pc.video, t.screen, t.object, t.font.glyph);
  return 0;
}
