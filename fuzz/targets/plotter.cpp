// Fuzz target for the emulated plotter's readers: HP-GL (types 1 and 3)
// and the step language (type 2). The first byte picks the type; the rest
// is fed in pieces cut at each byte 0xFF, as lines arrive on the port. A
// reader must never crash, refuse nothing but a digitizer it lacks, and
// draw only finite strokes.
//
// The digitized points come from fuzz/plotter_points.txt.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support.h"
#include "machine/errors.h"
#include "machine/plotter/emulated_plotter.h"
#include "machine/plotter/hpgl_reader.h"
#include "machine/plotter/step_reader.h"

using torv::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int type = 1 + data[0] % 3;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  torv::PlotterSheet sheet = torv::sheet_of(type);
  std::string replies;
  // Half the inputs have points to digitize, the rest must be refused.
  const bool points = data[0] & 4;
  const char* file = points ? TORV_FUZZ_POINTS : "";
  torv::Digitizer digitizer(file);
  auto reader = type == 2 ? torv::make_step_reader(sheet, replies, digitizer)
                          : torv::make_hpgl_reader(type, sheet, replies, digitizer);
  while (!rest.empty()) {
    const size_t cut = rest.find('\xFF');
    const std::string_view piece = rest.substr(0, cut);
    try {
      reader->feed(piece);
    } catch (const torv::ServiceError& e) {
      require(e.kind() == torv::ErrorKind::device_unavailable);
    }
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
  }
  for (const torv::Stroke& s : sheet.strokes())
    require(std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2));
  return 0;
}
